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

#include <cstdio>
#include <memory>
#include <sys/resource.h>

// Load and save of "projects.json" and stopping a timer, at the sizes a year or
// more of daily tracking reaches.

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

// What start-up does with the projects file: read it and decode it.
void BM_LoadProjects(benchmark::State& state) {
    useFreshHome();
    writeProjectsFile(int(state.range(0)));
    const QString path = TimeTrackingStore::projectsFilePath();
    state.counters["bytes"] = double(QFileInfo(path).size());
    FaultCounter faults{state};
    for (auto _ : state) {
        QString error;
        auto bytes = Files::readAll(path, &error, qsizetype(simdjson::SIMDJSON_PADDING));
        auto projects = decodeProjects(*bytes, &error);
        benchmark::DoNotOptimize(projects);
        state.PauseTiming();
        projects.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadProjects)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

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

// A whole save of the projects through the store (markEntriesInvoiced with no
// ids still writes the file).
void BM_SaveProjects(benchmark::State& state) {
    useFreshHome();
    writeProjectsFile(int(state.range(0)));
    TimeTrackingStore store;
    const QUuid project = store.projects().first().id;
    FaultCounter faults{state};
    for (auto _ : state) {
        store.markEntriesInvoiced(project, {});
    }
    state.counters["bytes"] = double(QFileInfo(TimeTrackingStore::projectsFilePath()).size());
}
BENCHMARK(BM_SaveProjects)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Stopping a timer files its entry and saves the projects.
void BM_StopTracking(benchmark::State& state) {
    useFreshHome();
    writeProjectsFile(int(state.range(0)));
    TimeTrackingStore store;
    FaultCounter faults{state};
    for (auto _ : state) {
        state.PauseTiming();
        store.startTracking(QStringLiteral("Besprechung mit dem Kunden"));
        const QUuid id = store.activeEntries().begin().key();
        state.ResumeTiming();
        store.stopTracking(id);
    }
}
BENCHMARK(BM_StopTracking)->Arg(25000)->Unit(benchmark::kMillisecond);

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
