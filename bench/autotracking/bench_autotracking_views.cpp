// The usage panel's costs with a year of recorded usage (400 changes a day
// between 30 applications): showing a month of the calendar, a change of
// application while the panel is on view, and opening a day's window.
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
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int applications = 30;
constexpr int switchesPerDay = 400;

QByteArray makeIcon(int index) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 200, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class Provider final : public FrontmostApplicationProvider {
public:
    int front = 0;
    std::optional<FrontmostApplication> frontmostApplication() override {
        return FrontmostApplication{QStringLiteral("Anwendung %1").arg(front),
                                    QStringLiteral("org.example.app%1").arg(front), quint64(front)};
    }
    std::optional<QByteArray> iconPng(const FrontmostApplication& app) override {
        return makeIcon(int(app.handle));
    }
};

DailyAppUsage makeDay(Date date, int sessions, QRandomGenerator& random) {
    DailyAppUsage day;
    day.id = QUuid::createUuid();
    day.date = date;
    Date at = date.addingSeconds(8 * 3600);
    for (int s = 0; s < sessions; ++s) {
        const int app = int(random.bounded(applications));
        AppUsageSession session;
        session.id = QUuid::createUuid();
        session.appName = QStringLiteral("Anwendung %1").arg(app);
        session.bundleIdentifier = QStringLiteral("org.example.app%1").arg(app);
        session.startTime = at;
        at = at.addingSeconds(30 + random.bounded(240));
        session.endTime = at;
        session.iconData = makeIcon(app);
        day.sessions.append(session);
    }
    return day;
}

// A year of days ending yesterday in the store, and a manager over them.
struct Year {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    Provider provider;
    std::unique_ptr<AutoTrackingManager> manager;

    Year() {
        Clock::setNow(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 0))));
        QRandomGenerator random(7);
        QList<DailyAppUsage> days;
        const Date today = Calendar::startOfDay(Clock::now());
        for (int d = 365; d > 0; --d) {
            days.append(makeDay(Calendar::addingDays(today, -d), switchesPerDay, random));
        }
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
    const DailyAppUsage day =
        makeDay(Calendar::startOfDay(Clock::now()), int(state.range(0)), random);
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CustomStyles::installApplicationStyle(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
