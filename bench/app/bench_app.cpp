// The project screen's work per second with the popover open, and building
// the screen for a long entry list. Run with QT_QPA_PLATFORM=offscreen.
#include "TestHome.h"
#include "WidgetBenchmarks.h"

#include "app/ContentView.h"
#include "app/MultiProjectView.h"
#include "app/Popover.h"
#include "app/ProjectView.h"
#include "platform/Clock.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

// Writes "projects.json" with one project of `entries` finished entries, so
// the store loads them instead of saving once per entry.
void writeProjects(int entries) {
    Project project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Website");
    project.hourlyRate = 85;
    for (int i = 0; i < entries; ++i) {
        TimeEntry entry;
        entry.id = QUuid::createUuid();
        entry.taskName = QStringLiteral("Aufgabe %1").arg(i);
        entry.startTime = Clock::now().addingSeconds(-3600.0 * (i + 1));
        entry.endTime = entry.startTime.addingSeconds(1800);
        entry.projectId = project.id;
        project.entries.append(entry);
    }
    const auto bytes = encodeProjects({project}, nullptr);
    TestHome::writeFile(TimeTrackingStore::projectsFilePath(), bytes.value_or(QByteArray()));
}

void fill(TimeTrackingStore& store, int timers) {
    for (int i = 0; i < timers; ++i) {
        store.startTracking(QStringLiteral("Timer %1").arg(i));
    }
}

// One second with the popover open: the store's tick, the screen's clock, and
// the repaint that follows, on a project with 10 timers and 1,000 entries.
void BM_TickPopoverOpen(benchmark::State& state) {
    TestHome home;
    TimeTrackingStore::hasCleanedUserDefaults = false;
    AppSettings::resetShared();
    writeProjects(1000);
    auto* content = new ContentView(1, AppSettings::shared());
    Popover popover(content);
    fill(content->timeStore(), 10);
    popover.showRelativeTo(QRect(600, 0, 24, 24));
    QApplication::processEvents();
    auto* tabs = qobject_cast<MultiProjectView*>(content->sectionView());
    ProjectView* screen = tabs->projectViews().first();
    for (auto _ : state) {
        Clock::advance(1);
        Q_EMIT content->timeStore().tick();
        screen->advanceClock();
        // Paints what the tick changed, as the event loop would.
        QApplication::processEvents();
    }
    state.counters["timers"] = double(screen->timerCards().size());
}
BENCHMARK(BM_TickPopoverOpen)->Unit(benchmark::kMicrosecond);

// The same second with the popover hidden: nothing but the store's signal.
void BM_TickPopoverHidden(benchmark::State& state) {
    TestHome home;
    TimeTrackingStore::hasCleanedUserDefaults = false;
    AppSettings::resetShared();
    writeProjects(1000);
    auto* content = new ContentView(1, AppSettings::shared());
    Popover popover(content);
    fill(content->timeStore(), 1);
    popover.showRelativeTo(QRect(600, 0, 24, 24));
    QApplication::processEvents();
    popover.hide();
    for (auto _ : state) {
        Clock::advance(1);
        Q_EMIT content->timeStore().tick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TickPopoverHidden)->Unit(benchmark::kMicrosecond);

// A change of the store (a timer paused and resumed) while the screen shows
// 1,000 entries: the list must not be rebuilt.
void BM_StoreChangePopoverOpen(benchmark::State& state) {
    TestHome home;
    TimeTrackingStore::hasCleanedUserDefaults = false;
    AppSettings::resetShared();
    writeProjects(1000);
    auto* content = new ContentView(1, AppSettings::shared());
    Popover popover(content);
    fill(content->timeStore(), 10);
    popover.showRelativeTo(QRect(600, 0, 24, 24));
    QApplication::processEvents();
    TimeTrackingStore& store = content->timeStore();
    const QUuid id = store.activeEntries().cbegin().key();
    for (auto _ : state) {
        store.pauseTracking(id);
        store.resumeTracking(id);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StoreChangePopoverOpen)->Unit(benchmark::kMicrosecond);

// Opening the section on a project with 25,000 entries.
void BM_BuildSection25k(benchmark::State& state) {
    TestHome home;
    TimeTrackingStore::hasCleanedUserDefaults = false;
    AppSettings::resetShared();
    writeProjects(25000);
    TimeTrackingStore store;
    for (auto _ : state) {
        MultiProjectView view(store);
        view.resize(370, 580);
        view.show();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BuildSection25k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
