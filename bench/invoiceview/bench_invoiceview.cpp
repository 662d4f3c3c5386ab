// The invoice sheet on a long project: opening it, a store tick and a store
// change while it is open, "Alle auswählen", and "Rechnung erstellen" up to
// the written file. Run with QT_QPA_PLATFORM=offscreen.
#include "TestHome.h"
#include "WidgetBenchmarks.h"

#include "customers/UserProfile.h"
#include "invoicing/InvoiceView.h"
#include "platform/Clock.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"
#include "ui/FileDialog.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// "projects.json" with one project "Website" at 85 €/h of `entries` entries of
// half an hour, and one customer, so the store loads them.
void writeData(int entries) {
    Project project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Website");
    project.hourlyRate = 85;
    for (int i = 0; i < entries; ++i) {
        TimeEntry entry;
        entry.id = QUuid::createUuid();
        entry.taskName = QStringLiteral("Aufgabe %1").arg(i);
        entry.startTime = Clock::now().addingSeconds(-3600.0 * (entries - i));
        entry.endTime = entry.startTime.addingSeconds(1800);
        entry.projectId = project.id;
        entry.isInvoiced = i % 7 == 0;
        project.entries.append(entry);
    }
    TestHome::writeFile(TimeTrackingStore::projectsFilePath(),
                        encodeProjects({project}, nullptr).value_or(QByteArray()));
    Customer customer;
    customer.id = QUuid::createUuid();
    customer.name = QStringLiteral("Muster");
    customer.company = QStringLiteral("Nordlicht GmbH");
    TestHome::writeFile(TimeTrackingStore::customersFilePath(),
                        encodeCustomers({customer}, nullptr).value_or(QByteArray()));
}

struct Session {
    TestHome home;
    std::unique_ptr<TimeTrackingStore> store;

    explicit Session(int entries) {
        TimeTrackingStore::hasCleanedUserDefaults = false;
        AppSettings::resetShared();
        UserProfile::resetShared();
        writeData(entries);
        store = std::make_unique<TimeTrackingStore>();
    }
    ~Session() {
        store.reset();
        UserProfile::resetShared();
        AppSettings::resetShared();
    }
};

void settle() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
    }
}

// The sheet open on a session's project, every entry ticked.
struct OpenSheet {
    Session session;
    InvoiceView view;

    explicit OpenSheet(int entries)
        : session(entries)
        , view(*session.store, 0) {
        view.show();
        view.setSelectedCustomerId(session.store->customers().at(0).id);
        view.selectAll();
        settle();
    }
};

// From the click on "Rechnung" to the drawn sheet.
void BM_OpenSheet(benchmark::State& state) {
    Session session(int(state.range(0)));
    for (auto _ : state) {
        InvoiceView view(*session.store, 0);
        view.show();
        settle();
        benchmark::DoNotOptimize(view.entryStatuses().size());
    }
}
BENCHMARK(BM_OpenSheet)->Arg(5000)->Unit(benchmark::kMillisecond);

// The store's once-a-second signal with the sheet open, and the repaint.
void BM_TickSheetOpen(benchmark::State& state) {
    OpenSheet open(5000);
    for (auto _ : state) {
        Clock::advance(1);
        Q_EMIT open.session.store->tick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TickSheetOpen)->Unit(benchmark::kMicrosecond);

// A change of the store with the sheet open (a saved note added and removed).
void BM_StoreChangeSheetOpen(benchmark::State& state) {
    OpenSheet open(5000);
    TimeTrackingStore& store = *open.session.store;
    for (auto _ : state) {
        store.addSavedNote(QStringLiteral("Notiz"), QStringLiteral("Text"));
        store.deleteSavedNote(store.savedNotes().last().id);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StoreChangeSheetOpen)->Unit(benchmark::kMicrosecond);

// "Alle auswählen" on 5,000 entries, with the repaint.
void BM_SelectAll(benchmark::State& state) {
    OpenSheet open(5000);
    for (auto _ : state) {
        state.PauseTiming();
        open.view.deselectAll();
        settle();
        state.ResumeTiming();
        open.view.selectAll();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

// "Rechnung erstellen" with 1,000 ticked entries: marking (the projects file),
// archiving, the document and the written file.
void BM_CreateInvoice(benchmark::State& state) {
    OpenSheet open(1000);
    const QString path = open.session.home.path(QStringLiteral("Rechnung.pdf"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        FileDialog::setNextFileName(path);
        open.view.createInvoice();
        while (!QFile::exists(path)) {
            QApplication::processEvents();
        }
    }
    state.counters["bytes"] = double(QFile(path).size());
}
BENCHMARK(BM_CreateInvoice)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
