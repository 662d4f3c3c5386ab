// The archive sheet over a year's and more of invoices, and typing into the
// profile screen. Run with QT_QPA_PLATFORM=offscreen.
#include "TestHome.h"
#include "WidgetBenchmarks.h"

#include "customers/ProfileView.h"
#include "customers/UserProfile.h"
#include "invoicing/ArchiveInvoiceRow.h"
#include "invoicing/ArchiveSheetView.h"
#include "platform/Clock.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int projectCount = 25;
constexpr int entriesPerProject = 1000;
constexpr int invoiceCount = 1000;
constexpr int months = 24;

// Writes 25,000 entries in 25 projects and 1,000 invoices of 25 entries each,
// spread over 24 months, so the store loads them as it would at start.
void writeArchive() {
    QList<Project> projects;
    QList<QUuid> entryIds;
    for (int p = 0; p < projectCount; ++p) {
        Project project;
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("Projekt %1").arg(p);
        if (p % 3 != 0) {
            project.hourlyRate = 60 + p;
        }
        for (int i = 0; i < entriesPerProject; ++i) {
            TimeEntry entry;
            entry.id = QUuid::createUuid();
            entry.taskName = QStringLiteral("Aufgabe %1").arg(i);
            entry.startTime = Clock::now().addingSeconds(-3600.0 * (i + 1));
            entry.endTime = entry.startTime.addingSeconds(1800 + i % 7 * 60);
            entry.projectId = project.id;
            if (i % 5 == 0) {
                entry.hourlyRate = 95;
            }
            entry.isInvoiced = true;
            project.entries.append(entry);
            entryIds.append(entry.id);
        }
        projects.append(project);
    }
    QList<ArchivedInvoice> invoices;
    const int perInvoice = int(entryIds.size()) / invoiceCount;
    for (int i = 0; i < invoiceCount; ++i) {
        ArchivedInvoice invoice;
        invoice.id = QUuid::createUuid();
        invoice.invoiceNumber = QStringLiteral("RE-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        // Every month of the last two years holds about 42 invoices.
        invoice.date =
            Clock::now().addingSeconds(-86400.0 * 30.4 * (i % months) - 3600.0 * (i / months));
        if (i % 9 != 0) {
            invoice.customerName = QStringLiteral("Kunde %1").arg(i % 40);
        }
        invoice.entryIDs = entryIds.mid(i * perInvoice, perInvoice);
        invoices.append(invoice);
    }
    TestHome::writeFile(TimeTrackingStore::projectsFilePath(),
                        encodeProjects(projects, nullptr).value_or(QByteArray()));
    TestHome::writeFile(TimeTrackingStore::archiveFilePath(),
                        encodeArchivedInvoices(invoices, nullptr).value_or(QByteArray()));
}

struct ArchiveFixture {
    TestHome home;
    std::unique_ptr<TimeTrackingStore> store;
    QWidget owner;

    ArchiveFixture() {
        TimeTrackingStore::hasCleanedUserDefaults = false;
        AppSettings::resetShared();
        writeArchive();
        store = std::make_unique<TimeTrackingStore>();
        owner.resize(370, 650);
        owner.show();
        QApplication::processEvents();
    }
};

// Opening the sheet: its rows made, laid out and first painted.
void BM_ArchiveOpen(benchmark::State& state) {
    ArchiveFixture f;
    int rows = 0;
    for (auto _ : state) {
        auto* sheet = new ArchiveSheetView(*f.store, &f.owner);
        sheet->open();
        QApplication::processEvents();
        rows = int(sheet->rows().size());
        state.PauseTiming();
        delete sheet;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["invoices"] = rows;
    state.counters["entries"] = double(projectCount * entriesPerProject);
}
BENCHMARK(BM_ArchiveOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Expanding every invoice of the newest month, with its figures, layout and paint.
void BM_ArchiveExpandMonth(benchmark::State& state) {
    ArchiveFixture f;
    ArchiveSheetView sheet(*f.store, &f.owner);
    sheet.open();
    QApplication::processEvents();
    const QString month = sheet.sectionKeys().value(0);
    QList<ArchiveInvoiceRow*> rows;
    for (ArchiveInvoiceRow* row : sheet.rows()) {
        if (InvoiceArchive::monthKey(row->invoice().date) == month) {
            rows.append(row);
        }
    }
    for (auto _ : state) {
        // A store change (another screen's edit) drops the index: each pass builds it anew.
        Q_EMIT f.store->changed();
        for (ArchiveInvoiceRow* row : rows) {
            row->setExpanded(true);
        }
        QApplication::processEvents();
        state.PauseTiming();
        for (ArchiveInvoiceRow* row : rows) {
            row->setExpanded(false);
        }
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows.size());
}
BENCHMARK(BM_ArchiveExpandMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on a sheet just opened: the rows make their details first.
void BM_ArchiveExpandMonthFirstTime(benchmark::State& state) {
    ArchiveFixture f;
    double rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* sheet = new ArchiveSheetView(*f.store, &f.owner);
        sheet->open();
        QApplication::processEvents();
        const QString month = sheet->sectionKeys().value(0);
        QList<ArchiveInvoiceRow*> newest;
        for (ArchiveInvoiceRow* row : sheet->rows()) {
            if (InvoiceArchive::monthKey(row->invoice().date) == month) {
                newest.append(row);
            }
        }
        state.ResumeTiming();
        for (ArchiveInvoiceRow* row : newest) {
            row->setExpanded(true);
        }
        QApplication::processEvents();
        state.PauseTiming();
        rows = double(newest.size());
        delete sheet;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ArchiveExpandMonthFirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();

// One keystroke in "Firma": the assignment, the write of "profile.json" and
// the repaint, with a logo on the screen.
void BM_ProfileKeystroke(benchmark::State& state) {
    TestHome home;
    UserProfile::resetShared();
    UserProfile& profile = UserProfile::shared();
    QImage logo(800, 240, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    profile.setLogoData(png);
    profile.setFullName(QStringLiteral("Anna Weber"));
    ProfileView view(profile);
    view.resize(370, 604);
    view.show();
    QApplication::processEvents();
    QLineEdit* field = view.field(QStringLiteral("companyName"));
    field->setFocus();
    bool type = true;
    for (auto _ : state) {
        if (type) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("ä"),
                                Qt::NoModifier);
        } else {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Backspace, QString(), Qt::NoModifier);
        }
        type = !type;
        QApplication::processEvents();
    }
    state.counters["writes"] = double(profile.profileWriteCount());
    UserProfile::resetShared();
}
BENCHMARK(BM_ProfileKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
