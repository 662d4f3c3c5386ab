// The usage panel's costs with a year of recorded usage (400 changes a day
// between 30 applications): showing a month of the calendar, a change of
// application while the panel is on view, and opening a day's window.
#include "BenchUsage.h"
#include "WidgetBenchmarks.h"

#include "autotracking/AutoTrackingModel.h"
#include "autotracking/AutoTrackingView.h"
#include "autotracking/CalendarView.h"
#include "autotracking/DailyUsageDetailView.h"
#include "autotracking/FrontmostApplication.h"
#include "autotracking/UsageDataJson.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "ui/CustomStyles.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A year of days ending yesterday in the store, and a manager over them.
struct Year {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    BenchProvider provider;
    std::unique_ptr<AutoTrackingManager> manager;

    Year() {
        Clock::setNow(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 0))));
        provider.icons = makeIcons();
        const QList<DailyAppUsage> days = makeHistory(365, provider.icons);
        QByteArray json;
        QString error;
        UsageDataCodec().encode(days, &json, &error);
        defaults = std::make_unique<UserDefaults>(dir.path());
        defaults->setData(AutoTrackingManager::dataKey, json);
        manager = std::make_unique<AutoTrackingManager>(provider, defaults.get());
    }
};

Year& year() {
    static Year shared;
    return shared;
}

// A step to another month and the calendar drawn as it then looks.
void BM_ShowMonth(benchmark::State& state) {
    CalendarView calendar(*year().manager);
    calendar.resize(346, 320);
    calendar.show();
    QImage canvas(calendar.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        if (step++ % 12 < 6) {
            calendar.showPreviousMonth();
        } else {
            calendar.showNextMonth();
        }
        calendar.render(&canvas);
    }
}
BENCHMARK(BM_ShowMonth)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A change of application while the panel is on view: filed, written, redrawn.
void BM_SwitchWithPanelShown(benchmark::State& state) {
    Year& y = year();
    AutoTrackingView panel(*y.manager);
    panel.resize(346, 560);
    panel.show();
    y.manager->startTracking();
    QImage canvas(panel.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        y.defaults->synchronize();
        state.ResumeTiming();
        Clock::advance(20);
        y.provider.front = (y.provider.front + 1) % applications;
        y.manager->updateCurrentSession();
        panel.render(&canvas);
    }
    y.manager->stopTracking();
    y.defaults->synchronize();
}
BENCHMARK(BM_SwitchWithPanelShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A day of 500 sessions: its window made, laid out and drawn once.
void BM_OpenDayWindow(benchmark::State& state) {
    QRandomGenerator random(11);
    const DailyAppUsage day = makeDay(Calendar::startOfDay(Clock::now()), int(state.range(0)),
                                      random, year().provider.icons);
    for (auto _ : state) {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* view = new DailyUsageDetailView(day, window);
        window->resize(500, 600);
        view->resize(500, 600);
        window->show();
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDayWindow)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
