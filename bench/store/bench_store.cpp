#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/UserDefaults.h"
#include "store/TimeTrackingStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

// Load and save of "projects.json" and stopping a timer, at the sizes a year or
// more of daily tracking reaches. This machine's speed drifts by tens of
// percent within minutes, so the main figures run a reference beside the app
// in every iteration (the same bytes written raw, the same file parsed by
// simdjson's document parser): their "ratio" counter compares like with like.

namespace {

std::unique_ptr<QTemporaryDir> home;

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults per iteration: on this kind of machine touching fresh memory is
// a large part of the cost of big loads and saves.
struct FaultCounter {
    benchmark::State& state;
    long start = minorFaults();
    ~FaultCounter() {
        state.counters["faults"] =
            benchmark::Counter(double(minorFaults() - start), benchmark::Counter::kAvgIterations);
    }
};

void useFreshHome() {
    home = std::make_unique<QTemporaryDir>();
    const QByteArray root = QFile::encodeName(home->path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    UserDefaults::resetStandard();
    TimeTrackingStore::hasCleanedUserDefaults = true;
}

const char* const taskNames[] = {
    "Besprechung mit dem Kunden",       "Konzeption Startseite",
    "Fehlerbehebung Kontaktformular",   "E-Mails beantworten",
    "Überarbeitung der Produktseiten",  "Telefonat Projektabstimmung",
    "Recherche Wettbewerber",           "Gestaltung Logo-Varianten",
    "Rechnungsprüfung und Buchhaltung", "Datenbankmigration vorbereiten",
    "Code-Review Zahlungsmodul",        "Präsentation für Geschäftsführung",
    "Texte für Newsletter März",        "Größenanpassung der Bilder",
    "Workshop Anforderungsanalyse",     "Schulung Redaktionssystem",
};

const char* const projectNames[] = {"Webseite Bäckerei Müller", "App-Entwicklung Stadtwerke",
                                    "Buchhaltung & Verwaltung", "Schulungen 2026",
                                    "Wartung Onlineshop"};

QList<Project> makeProjects(int entryCount) {
    QRandomGenerator random(20260305);
    QList<Project> projects;
    for (const char* name : projectNames) {
        Project project;
        project.id = QUuid::createUuid();
        project.name = QString::fromUtf8(name);
        if (projects.size() != 2) {
            project.hourlyRate = 65.0 + 10.0 * double(projects.size());
        }
        projects.append(project);
    }
    double start = 757382400.0; // 2025-01-01
    for (int i = 0; i < entryCount; ++i) {
        Project& project = projects[i % projects.size()];
        TimeEntry entry;
        entry.id = QUuid::createUuid();
        entry.taskName = QString::fromUtf8(taskNames[random.bounded(int(std::size(taskNames)))]);
        start += 600.0 + random.generateDouble() * 3000.0;
        entry.startTime = Date(start);
        entry.endTime = Date(start + 300.0 + random.generateDouble() * 7200.0);
        entry.projectId = project.id;
        if (random.bounded(10) == 0) {
            entry.note = QStringLiteral("Abgestimmt mit Frau Schröder, nächste Schritte offen");
        }
        if (random.bounded(20) == 0) {
            entry.hourlyRate = 95.0;
        }
        entry.isInvoiced = random.bounded(3) != 0;
        project.entries.append(entry);
    }
    return projects;
}

void writeProjectsFile(int entryCount) {
    QString error;
    const auto bytes = encodeProjects(makeProjects(entryCount), &error);
    QString path = TimeTrackingStore::projectsFilePath();
    if (!bytes || !Files::writeAtomically(path, *bytes, &error)) {
        std::fprintf(stderr, "set-up failed: %s\n", qPrintable(error));
        std::abort();
    }
}

template <class F> double secondsOf(F&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The app's part and the reference alternate in every iteration, after an
// untimed `prepare`. The time shown is the app's; "reference" is the
// reference's time in milliseconds and "ratio" the app's time over the
// reference's. Register with UseManualTime().
template <class App, class Reference, class Prepare>
void measureAgainst(benchmark::State& state, App&& app, Reference&& reference, Prepare&& prepare) {
    double appSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        prepare();
        referenceSeconds += secondsOf(reference);
        const double seconds = secondsOf(app);
        appSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["reference"] =
        benchmark::Counter(referenceSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = referenceSeconds > 0 ? appSeconds / referenceSeconds : 0.0;
}

template <class App, class Reference>
void measureAgainst(benchmark::State& state, App&& app, Reference&& reference) {
    measureAgainst(state, app, reference, [] {});
}

// Reads every value of a parsed document, as a decoder must.
double walk(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    double sum = 0;
    switch (element.type()) {
    case Type::ARRAY: {
        simdjson::dom::array array;
        if (element.get_array().get(array) == simdjson::SUCCESS) {
            for (simdjson::dom::element item : array) {
                sum += walk(item);
            }
        }
        break;
    }
    case Type::OBJECT: {
        simdjson::dom::object object;
        if (element.get_object().get(object) == simdjson::SUCCESS) {
            for (simdjson::dom::key_value_pair field : object) {
                sum += double(field.key.size()) + walk(field.value);
            }
        }
        break;
    }
    case Type::STRING: {
        std::string_view text;
        if (element.get_string().get(text) == simdjson::SUCCESS) {
            sum += double(text.size());
        }
        break;
    }
    case Type::INT64:
    case Type::UINT64:
    case Type::DOUBLE: {
        double number = 0;
        if (element.get_double().get(number) == simdjson::SUCCESS) {
            sum += number;
        }
        break;
    }
    case Type::BOOL: {
        bool flag = false;
        if (element.get_bool().get(flag) == simdjson::SUCCESS && flag) {
            sum += 1;
        }
        break;
    }
    case Type::NULL_VALUE:
        break;
    }
    return sum;
}

QByteArray readPadded(const QString& path) {
    QString error;
    auto bytes = Files::readAll(path, &error, qsizetype(simdjson::SIMDJSON_PADDING));
    if (!bytes) {
        std::fprintf(stderr, "reading failed: %s\n", qPrintable(error));
        std::abort();
    }
    return *bytes;
}

// The reference of a load: the same file read the same way, parsed by a fresh
// simdjson document parser, and every field visited.
void parseAndWalk(const QString& path) {
    const QByteArray bytes = readPadded(path);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(bytes.constData(), size_t(bytes.size()), false).get(root) !=
        simdjson::SUCCESS) {
        std::abort();
    }
    benchmark::DoNotOptimize(walk(root));
}

// The reference of a save: the same bytes written to a temporary file beside
// it, flushed to disk and renamed over the target; nothing else.
void writeRawAtomically(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temporary = target + ".raw-tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    qsizetype done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0) {
            std::abort();
        }
        done += n;
    }
    if (fd < 0 || ::fdatasync(fd) != 0 || ::close(fd) != 0 ||
        ::rename(temporary.constData(), target.constData()) != 0) {
        std::abort();
    }
}

// What start-up does with the projects file: read it and decode it.
void BM_LoadProjects(benchmark::State& state) {
    useFreshHome();
    writeProjectsFile(int(state.range(0)));
    const QString path = TimeTrackingStore::projectsFilePath();
    state.counters["bytes"] = double(QFileInfo(path).size());
    FaultCounter faults{state};
    std::optional<QList<Project>> projects;
    measureAgainst(
        state,
        [&] {
            projects = decodeProjects(readPadded(path), nullptr);
            if (!projects) {
                std::abort();
            }
        },
        [&] { parseAndWalk(path); },
        [&] { projects.reset(); }); // the app keeps what it loaded
}
BENCHMARK(BM_LoadProjects)->Arg(25000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same through the store's start-up (all four files, the default project, the timer).
void BM_StoreStartUp(benchmark::State& state) {
    useFreshHome();
    writeProjectsFile(int(state.range(0)));
    FaultCounter faults{state};
    for (auto _ : state) {
        auto store = std::make_unique<TimeTrackingStore>();
        benchmark::DoNotOptimize(store.get());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreStartUp)->Arg(100000)->Unit(benchmark::kMillisecond);

// A whole save of the projects through the store, until the file is on disk
// (markEntriesInvoiced with no ids still writes the file).
void BM_SaveProjects(benchmark::State& state) {
    useFreshHome();
    writeProjectsFile(int(state.range(0)));
    TimeTrackingStore store;
    const QUuid project = store.projects().first().id;
    store.markEntriesInvoiced(project, {});
    TimeTrackingStore::waitForWrites();
    const QByteArray bytes = readPadded(TimeTrackingStore::projectsFilePath());
    const QString referencePath = home->filePath(QStringLiteral("reference.json"));
    FaultCounter faults{state};
    measureAgainst(
        state,
        [&] {
            store.markEntriesInvoiced(project, {});
            TimeTrackingStore::waitForWrites();
        },
        [&] { writeRawAtomically(referencePath, bytes); });
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_SaveProjects)->Arg(25000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Stopping a timer files its entry and saves the projects, until the file is on
// disk; the reference writes the file as it was before the stop.
void BM_StopTracking(benchmark::State& state) {
    useFreshHome();
    writeProjectsFile(int(state.range(0)));
    TimeTrackingStore store;
    const QByteArray bytes = readPadded(TimeTrackingStore::projectsFilePath());
    const QString referencePath = home->filePath(QStringLiteral("reference.json"));
    FaultCounter faults{state};
    QUuid id;
    measureAgainst(
        state,
        [&] {
            store.stopTracking(id);
            TimeTrackingStore::waitForWrites();
        },
        [&] { writeRawAtomically(referencePath, bytes); },
        [&] {
            store.startTracking(QStringLiteral("Besprechung mit dem Kunden"));
            TimeTrackingStore::waitForWrites();
            id = store.activeEntries().begin().key();
        });
}
BENCHMARK(BM_StopTracking)->Arg(25000)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the window waits for when the user starts, stops, marks or deletes at
// 100,000 entries: the operation alone, the file written outside the time.
enum class Operation { start, stop, mark, remove };

void BM_OperationOnMainThread(benchmark::State& state) {
    useFreshHome();
    writeProjectsFile(int(state.range(1)));
    TimeTrackingStore store;
    const auto operation = Operation(state.range(0));
    const QUuid project = store.projects().first().id;
    store.markEntriesInvoiced(project, {}); // the first save after loading has more to do
    TimeTrackingStore::waitForWrites();
    qsizetype next = 0; // the entry marked or deleted next, from the middle on
    std::vector<double> times;
    FaultCounter faults{state};
    for (auto _ : state) {
        state.PauseTiming();
        TimeTrackingStore::waitForWrites();
        if (operation == Operation::stop) {
            store.startTracking(QStringLiteral("Besprechung mit dem Kunden"));
            TimeTrackingStore::waitForWrites();
        }
        const QList<TimeEntry>& entries = store.projects().first().entries;
        // An entry that is not marked yet, so that marking changes it.
        qsizetype at = entries.size() / 2 + next % 1000;
        while (entries.at(at).isInvoiced && at + 1 < entries.size()) {
            ++at;
        }
        const QUuid entryId = entries.at(at).id;
        ++next;
        const QUuid running =
            store.activeEntries().isEmpty() ? QUuid() : store.activeEntries().begin().key();
        state.ResumeTiming();
        const double seconds = secondsOf([&] {
            switch (operation) {
            case Operation::start:
                store.startTracking(QStringLiteral("Konzeption Startseite"));
                break;
            case Operation::stop:
                store.stopTracking(running);
                break;
            case Operation::mark:
                store.markEntriesInvoiced(project, {entryId});
                break;
            case Operation::remove:
                store.deleteEntry(project, entryId);
                break;
            }
        });
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    TimeTrackingStore::waitForWrites();
    // The time shown is the mean, which the slices this shared virtual machine
    // loses now and then (steal time) inflate; "median" is the typical
    // operation, in microseconds.
    std::sort(times.begin(), times.end());
    state.counters["median"] = times.empty() ? 0.0 : times[times.size() / 2] * 1e6;
}
BENCHMARK(BM_OperationOnMainThread)
    ->ArgNames({"operation", "entries"})
    ->Args({int(Operation::start), 100000})
    ->Args({int(Operation::stop), 100000})
    ->Args({int(Operation::mark), 100000})
    ->Args({int(Operation::remove), 100000})
    ->Iterations(60) // each waits for a whole file to be written
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The parts of a save and a load on their own.
void BM_EncodeProjects(benchmark::State& state) {
    const QList<Project> projects = makeProjects(int(state.range(0)));
    FaultCounter faults{state};
    for (auto _ : state) {
        QString error;
        auto bytes = encodeProjects(projects, &error);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_EncodeProjects)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DecodeProjects(benchmark::State& state) {
    QString error;
    const QByteArray bytes = *encodeProjects(makeProjects(int(state.range(0))), &error);
    FaultCounter faults{state};
    for (auto _ : state) {
        auto projects = decodeProjects(bytes, &error);
        benchmark::DoNotOptimize(projects);
    }
}
BENCHMARK(BM_DecodeProjects)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state) {
    QString error;
    QByteArray bytes = *encodeProjects(makeProjects(int(state.range(0))), &error);
    bytes.reserve(bytes.size() + 64);
    FaultCounter faults{state};
    for (auto _ : state) {
        Json::Document document;
        benchmark::DoNotOptimize(document.parse(bytes, &error));
    }
}
BENCHMARK(BM_ParseOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

// The atomic write alone (temporary file, flush to disk, rename), and without
// the flush to disk for comparison.
void BM_WriteAtomically(benchmark::State& state) {
    useFreshHome();
    QString error;
    const QByteArray bytes = *encodeProjects(makeProjects(int(state.range(0))), &error);
    const QString path = home->filePath(QStringLiteral("projects.json"));
    FaultCounter faults{state};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Files::writeAtomically(path, bytes, &error));
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_WriteAtomically)->Arg(10)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteWithoutSync(benchmark::State& state) {
    useFreshHome();
    QString error;
    const QByteArray bytes = *encodeProjects(makeProjects(int(state.range(0))), &error);
    const QString path = home->filePath(QStringLiteral("projects.json"));
    const QString temporary = path + QStringLiteral(".tmp");
    FaultCounter faults{state};
    for (auto _ : state) {
        QFile file(temporary);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        file.close();
        benchmark::DoNotOptimize(std::rename(QFile::encodeName(temporary).constData(),
                                             QFile::encodeName(path).constData()));
    }
}
BENCHMARK(BM_WriteWithoutSync)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    home.reset();
    return 0;
}
