// The tracker's costs: a tick while the same application stays in front, a
// change of application (filing the session and writing the whole history),
// a new manager over the stored history and the memory it holds, with a month
// and with a year of recorded usage: 400 changes a day between 30
// applications, each session with its own copy of an icon of about 1 KB.
#include "BenchUsage.h"

#include "autotracking/AutoTrackingModel.h"
#include "autotracking/FrontmostApplication.h"
#include "autotracking/UsageDataJson.h"
#include "autotracking/X11FrontmostApplicationProvider.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

void setBenchNow() {
    Clock::setNow(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(9, 0))));
}

// Writes `days` of history and the switch (on) into the store in `folder`.
void storeHistory(const QString& folder, int days, const QList<QByteArray>& icons = makeIcons()) {
    setBenchNow();
    UserDefaults defaults(folder);
    QByteArray json;
    QString error;
    UsageDataCodec().encode(makeHistory(days, icons), &json, &error);
    defaults.setData(AutoTrackingManager::dataKey, json);
    defaults.setBool(AutoTrackingManager::enabledKey, true);
}

// The disk has written out what the store wrote, as it has between two real
// changes of application minutes apart.
void settle(UserDefaults& defaults, const QString& folder) {
    defaults.synchronize(); // the previous write, on its own thread
    QFile file(folder + QStringLiteral("/") + AutoTrackingManager::dataKey);
    if (file.open(QIODevice::ReadOnly)) {
        ::fdatasync(file.handle());
    }
}

// A tracker that has `days` of history in its store and the switch on.
struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    BenchProvider provider;
    std::unique_ptr<AutoTrackingManager> manager;

    explicit Setup(int days, FrontmostApplicationProvider* other = nullptr) {
        storeHistory(dir.path(), days);
        setBenchNow();
        provider.icons = makeIcons();
        defaults = std::make_unique<UserDefaults>(dir.path());
        manager = std::make_unique<AutoTrackingManager>(other ? *other : provider, defaults.get());
    }
    qsizetype currentStoredBytes() const {
        return defaults->data(AutoTrackingManager::dataKey).value_or(QByteArray()).size();
    }
    void settle() { ::settle(*defaults, dir.path()); }
};

void BM_TickSameApplication(benchmark::State& state) {
    Setup setup(30);
    for (auto _ : state) {
        setup.manager->updateCurrentSession();
    }
}
BENCHMARK(BM_TickSameApplication);

// Without a window manager (under tests/common/with-xvfb) a window of our own
// is made the active one, as a window manager would.
xcb_connection_t* makeActiveWindow() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return nullptr;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const char wmClass[] = "bench\0Bench";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof wmClass, wmClass);
    const char name[] = "_NET_ACTIVE_WINDOW";
    auto* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, atom->atom, XCB_ATOM_WINDOW, 32, 1,
                        &window);
    std::free(atom);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return c;
}

// The same through a real X server: one property read of _NET_ACTIVE_WINDOW
// and a look into the provider's cache.
void BM_TickSameApplicationX11(benchmark::State& state) {
    xcb_connection_t* own = makeActiveWindow();
    auto x11 = makeX11FrontmostApplicationProvider();
    if (!own || !x11->frontmostApplication()) {
        state.SkipWithError("no X server (run under tests/common/with-xvfb)");
        if (own) {
            xcb_disconnect(own);
        }
        return;
    }
    Setup setup(30, x11.get());
    for (auto _ : state) {
        setup.manager->updateCurrentSession();
    }
    xcb_disconnect(own);
}
BENCHMARK(BM_TickSameApplicationX11);

// Real changes are minutes apart and the disk has written the last value
// out in between; back to back, the writes pile up and wait for the disk.
void switchApplications(benchmark::State& state, bool flushBetween) {
    Setup setup(int(state.range(0)));
    int front = 0;
    for (auto _ : state) {
        if (flushBetween) {
            state.PauseTiming();
            setup.settle();
            state.ResumeTiming();
        }
        Clock::advance(20);
        setup.provider.front = (front++ % applications);
        setup.manager->updateCurrentSession();
    }
    state.counters["stored_MB"] = double(setup.currentStoredBytes()) / 1e6;
    state.counters["sessions"] = double(state.range(0) * switchesPerDay);
}

void BM_SwitchApplication(benchmark::State& state) {
    switchApplications(state, true);
}
BENCHMARK(BM_SwitchApplication)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SwitchApplication)
    ->Arg(365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SwitchApplicationBackToBack(benchmark::State& state) {
    switchApplications(state, false);
}
BENCHMARK(BM_SwitchApplicationBackToBack)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Where a change's time goes: encoding the whole history alone.
void BM_EncodeHistory(benchmark::State& state) {
    Setup setup(int(state.range(0)));
    UsageDataCodec codec;
    QList<DailyAppUsage> days;
    QString error;
    codec.decode(setup.defaults->data(AutoTrackingManager::dataKey).value(), &days, &error);
    QByteArray json;
    for (auto _ : state) {
        codec.encode(days, &json, &error);
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["stored_MB"] = double(json.size()) / 1e6;
}
BENCHMARK(BM_EncodeHistory)->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond);

// And writing it to the store alone (atomically: a new file renamed over the old).
void BM_WriteHistory(benchmark::State& state) {
    Setup setup(int(state.range(0)));
    const QByteArray json = setup.defaults->data(AutoTrackingManager::dataKey).value();
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(setup.dir.filePath(AutoTrackingManager::dataKey));
        if (file.open(QIODevice::ReadOnly)) {
            ::fdatasync(file.handle());
        }
        state.ResumeTiming();
        setup.defaults->setData(AutoTrackingManager::dataKey, json);
        setup.defaults->synchronize(); // the write itself happens off the main thread
    }
}
BENCHMARK(BM_WriteHistory)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A new tracker reads the whole history (each time the section is shown anew).
void BM_LoadHistory(benchmark::State& state) {
    Setup setup(int(state.range(0)));
    const QByteArray json = setup.defaults->data(AutoTrackingManager::dataKey).value();
    for (auto _ : state) {
        UsageDataCodec codec;
        QList<DailyAppUsage> days;
        QString error;
        codec.decode(json, &days, &error);
        benchmark::DoNotOptimize(days.data());
    }
}
BENCHMARK(BM_LoadHistory)->Arg(30)->Arg(365)->Unit(benchmark::kMillisecond);

// The section shown again: a new manager over the value the last one wrote,
// the switch on (so it samples and writes at once).
void BM_SecondManager(benchmark::State& state) {
    Setup setup(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        setup.manager.reset();
        setup.settle();
        state.ResumeTiming();
        setup.manager = std::make_unique<AutoTrackingManager>(setup.provider, setup.defaults.get());
    }
    state.counters["days"] = double(setup.manager->dailyUsageData().size());
}
// The first manager of a run: the store opened anew (as at start-up), the
// history read, and with the switch on encoded and written once.
void BM_FirstManager(benchmark::State& state) {
    Setup setup(int(state.range(0)));
    setup.manager.reset();
    setup.settle();
    for (auto _ : state) {
        state.PauseTiming();
        setup.manager.reset();
        setup.settle();
        setup.defaults = std::make_unique<UserDefaults>(setup.dir.path());
        state.ResumeTiming();
        setup.manager = std::make_unique<AutoTrackingManager>(setup.provider, setup.defaults.get());
    }
}
BENCHMARK(BM_FirstManager)
    ->Arg(365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_SecondManager)
    ->Arg(365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

double residentMB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

double peakResidentMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1e3;
        }
    }
    return 0;
}

constexpr char measureOption[] = "--measure-resident=";

// Run as a process of its own (this program started again, so no freed memory
// of earlier work is used again unseen): what the store and a manager over the
// history in `folder` add to the process, after it has read the history,
// switched on and written once; and the peak above the start.
int measureResident(const QString& folder) {
    setBenchNow();
    BenchProvider provider;
    provider.icons = makeIcons();
    const double before = residentMB();
    UserDefaults defaults(folder);
    AutoTrackingManager manager(provider, &defaults);
    defaults.synchronize();
    std::printf("%f %f\n", residentMB() - before, peakResidentMB() - before);
    return 0;
}

void BM_ResidentMemory(benchmark::State& state) {
    QTemporaryDir dir;
    storeHistory(dir.path(), int(state.range(0)));
    for (auto _ : state) {
        QProcess measure;
        measure.start(QCoreApplication::applicationFilePath(),
                      {QLatin1String(measureOption) + dir.path()});
        measure.waitForFinished(-1);
        const QList<QByteArray> figures = measure.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() == 2) {
            state.counters["added_MB"] = figures[0].toDouble();
            state.counters["peak_added_MB"] = figures[1].toDouble();
        } else {
            state.SkipWithError("the measuring process gave no figures");
        }
    }
}
BENCHMARK(BM_ResidentMemory)
    ->Arg(365)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the tracker's timer needs an event loop's thread
    if (argc == 2 && std::strncmp(argv[1], measureOption, sizeof measureOption - 1) == 0) {
        return measureResident(QString::fromLocal8Bit(argv[1] + sizeof measureOption - 1));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
