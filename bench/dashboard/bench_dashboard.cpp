// The dashboard's cost per second: every figure over a year of entries, and
// one tick of the store with the dashboard on screen, repaint included. Run
// with QT_QPA_PLATFORM=offscreen.
#include "TestHome.h"
#include "WidgetBenchmarks.h"

#include "app/ContentView.h"
#include "app/Popover.h"
#include "dashboard/ActiveTimerRow.h"
#include "dashboard/BarChartView.h"
#include "dashboard/DashboardFigures.h"
#include "dashboard/DashboardView.h"
#include "platform/Clock.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <benchmark/benchmark.h>

namespace {

constexpr int projectCount = 10;
constexpr int entryCount = 25000;
constexpr int timerCount = 5;

// 25,000 entries in 10 projects, about a year back from now, every other
// project with a rate.
QList<Project> yearOfProjects() {
    QList<Project> projects;
    const Date now = Clock::now();
    for (int p = 0; p < projectCount; ++p) {
        Project project;
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("Projekt %1").arg(p);
        if (p % 2 == 0) {
            project.hourlyRate = 60 + 5 * p;
        }
        projects.append(project);
    }
    for (int i = 0; i < entryCount; ++i) {
        Project& project = projects[i % projectCount];
        TimeEntry entry;
        entry.id = QUuid::createUuid();
        entry.taskName = QStringLiteral("Aufgabe %1").arg(i);
        entry.startTime = now.addingSeconds(-1260.0 * (i + 1));
        entry.endTime = entry.startTime.addingSeconds(900 + (i % 7) * 300);
        entry.projectId = project.id;
        project.entries.append(entry);
    }
    return projects;
}

DashboardFigures::ActiveEntries timersOf(const QList<Project>& projects) {
    DashboardFigures::ActiveEntries timers;
    for (int i = 0; i < timerCount; ++i) {
        TimeTrackingStore::ActiveEntryState state;
        state.entry.id = QUuid::createUuid();
        state.entry.taskName = QStringLiteral("Timer %1").arg(i);
        state.entry.startTime = Clock::now().addingSeconds(-600.0 * (i + 1));
        state.entry.projectId = projects[i].id;
        state.id = state.entry.id;
        state.projectId = projects[i].id;
        state.isPaused = i == 0;
        state.pauseStartTime = state.isPaused ? std::optional<Date>(Clock::now()) : std::nullopt;
        timers.insert(state.id, state);
    }
    return timers;
}

// Everything the screen computes on a tick, without the widgets.
void BM_AllFigures25k(benchmark::State& state) {
    TestHome home;
    const QList<Project> projects = yearOfProjects();
    const DashboardFigures::ActiveEntries timers = timersOf(projects);
    for (auto _ : state) {
        Clock::advance(1);
        benchmark::DoNotOptimize(DashboardFigures::summary(projects, timers, Clock::now()));
    }
}
BENCHMARK(BM_AllFigures25k)->Unit(benchmark::kMicrosecond);

// Counts the paints of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// The popover with the dashboard over the same data, loaded from the file.
struct DashboardSetup {
    TestHome home;
    ContentView* content;
    Popover popover;

    DashboardSetup()
        : content(prepare())
        , popover(content) {
        TimeTrackingStore& store = content->timeStore();
        for (int i = 0; i < timerCount; ++i) {
            store.setSelectedProjectIndex(i);
            store.startTracking(QStringLiteral("Timer %1").arg(i));
            Clock::advance(60);
        }
        popover.showRelativeTo(QRect(600, 0, 24, 24));
        // Until the layout requests of the new rows have reached the scroll area.
        QWidget* scrolled = dashboard()->scrollArea()->widget();
        for (int i = 0;
             i < 100 && (i < 3 || scrolled->height() < scrolled->minimumSizeHint().height()); ++i) {
            QApplication::processEvents();
        }
    }

    static ContentView* prepare() {
        TimeTrackingStore::hasCleanedUserDefaults = false;
        AppSettings::resetShared();
        const auto bytes = encodeProjects(yearOfProjects(), nullptr);
        TestHome::writeFile(TimeTrackingStore::projectsFilePath(), bytes.value_or(QByteArray()));
        return new ContentView(0, AppSettings::shared());
    }
    DashboardView* dashboard() const {
        return qobject_cast<DashboardView*>(content->sectionView());
    }
};

// One second with the dashboard on screen: the store's tick, every figure,
// the texts that changed and the repaint the event loop then does. Opened at
// the top, the first timer's time repaints; scrolled down (argument 1), the
// week chart with today's growing bar and the week's figures.
void BM_TickDashboardVisible(benchmark::State& state) {
    DashboardSetup setup;
    DashboardView* dashboard = setup.dashboard();
    QWidget* watched = dashboard->timerRows().first()->durationLabel();
    if (state.range(0) == 1) {
        dashboard->scrollArea()->ensureWidgetVisible(dashboard->averagePerDayLabel(), 0, 0);
        QApplication::processEvents();
        watched = dashboard->weekChart();
    }
    PaintCounter counter;
    watched->installEventFilter(&counter);
    for (auto _ : state) {
        Clock::advance(1);
        Q_EMIT setup.content->timeStore().tick();
        QApplication::processEvents();
    }
    // 1 per tick: what changed was painted within the measured time.
    state.counters["repaints"] =
        benchmark::Counter(double(counter.paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickDashboardVisible)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same second with the popover hidden: the dashboard does nothing.
void BM_TickDashboardHidden(benchmark::State& state) {
    DashboardSetup setup;
    setup.popover.hide();
    QApplication::processEvents();
    for (auto _ : state) {
        Clock::advance(1);
        Q_EMIT setup.content->timeStore().tick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TickDashboardHidden)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
