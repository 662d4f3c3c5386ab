#include "StoreTest.h"

using namespace StoreTestSupport;

void StoreTest::pausedTimerShowsConstantFigure() {
    TimeTrackingStore store;
    store.startTracking(QStringLiteral("Design"));
    const QUuid id = store.activeEntries().begin().key();
    Clock::advance(30);
    store.pauseTracking(id);
    Clock::advance(20);
    store.resumeTracking(id);
    Clock::advance(40);
    store.pauseTracking(id);
    Clock::advance(10);
    // 100 s since the start, 20 s of completed pause, 10 s of pause in progress.
    QCOMPARE(store.activeEntries().value(id).currentDuration(), 70.0);
    Clock::advance(5);
    QCOMPARE(store.activeEntries().value(id).currentDuration(), 70.0);
    // Pausing again moves the start of the pause; the earlier part no longer counts as pause.
    store.pauseTracking(id);
    QCOMPARE(store.activeEntries().value(id).currentDuration(), 85.0);
    QCOMPARE(store.activeEntries().value(id).totalPauseDuration, 20.0);
    // Resuming a running timer changes nothing.
    store.resumeTracking(id);
    store.resumeTracking(id);
    QCOMPARE(store.activeEntries().value(id).totalPauseDuration, 20.0);
    QVERIFY(!store.activeEntries().value(id).isPaused);
    QVERIFY(!store.activeEntries().value(id).pauseStartTime);
}

void StoreTest::stoppedEntrySpansPauses() {
    TimeTrackingStore store;
    const Date start = Clock::now();
    store.startTracking(QStringLiteral("Telefonat"));
    const QUuid id = store.activeEntries().begin().key();
    store.pauseTracking(id);
    Clock::advance(20);
    store.resumeTracking(id);
    Clock::advance(10);
    QCOMPARE(store.activeEntries().value(id).currentDuration(), 10.0);
    store.stopTracking(id);
    QVERIFY(store.activeEntries().isEmpty());
    const TimeEntry entry = store.projects().first().entries.first();
    QCOMPARE(entry.startTime, start);
    QCOMPARE(*entry.endTime, start.addingSeconds(30));
    QCOMPARE(entry.span(), 30.0);
    QCOMPARE(entry.taskName, QStringLiteral("Telefonat"));
    QCOMPARE(entry.projectId, std::optional<QUuid>(store.projects().first().id));
    QVERIFY(!entry.isInvoiced && !entry.note && !entry.hourlyRate);
    const QJsonArray onDisk = readArray(file("projects.json"));
    QCOMPARE(onDisk.at(0)
                 .toObject()
                 .value("entries")
                 .toArray()
                 .at(0)
                 .toObject()
                 .value("endTime")
                 .toDouble(),
             start.addingSeconds(30).secondsSinceReferenceDate);
}

void StoreTest::startWithoutProjectsCreatesDefault() {
    TimeTrackingStore store;
    store.deleteProject(0);
    QVERIFY(store.projects().isEmpty());
    QCOMPARE(store.selectedProjectIndex(), 0);
    QCOMPARE(readArray(file("projects.json")).size(), 0);
    store.startTracking(QStringLiteral("Neu"));
    QCOMPARE(store.projects().size(), 1);
    QCOMPARE(store.projects().first().name, QStringLiteral("Standardprojekt"));
    QCOMPARE(store.selectedProjectIndex(), 0);
    QCOMPARE(store.activeEntries().begin()->projectId, store.projects().first().id);
    QCOMPARE(store.activeEntries().begin()->entry.projectId,
             std::optional<QUuid>(store.projects().first().id));
    QCOMPARE(readArray(file("projects.json")).size(), 1);
}

void StoreTest::startWithIndexBeyondLastUsesFirst() {
    TimeTrackingStore store;
    store.addProject(QStringLiteral("Zweites"), std::nullopt);
    store.setSelectedProjectIndex(5);
    store.startTracking(QStringLiteral("x"));
    QCOMPARE(store.selectedProjectIndex(), 0);
    QCOMPARE(store.activeEntries().begin()->projectId, store.projects().first().id);
    store.setSelectedProjectIndex(-1);
    QCOMPARE(store.currentProject().id, store.projects().first().id);
    QCOMPARE(store.selectedProjectIndex(), 0);
}

void StoreTest::twoTimersInOneProject() {
    TimeTrackingStore store;
    store.startTracking(QStringLiteral("eins"));
    Clock::advance(1);
    store.startTracking(QStringLiteral("zwei"));
    QCOMPARE(store.activeEntries().size(), 2);
    QUuid second;
    for (const auto& state : store.activeEntries()) {
        QCOMPARE(state.id, state.entry.id);
        QVERIFY(!state.entry.endTime);
        if (state.entry.taskName == QLatin1String("zwei")) {
            second = state.id;
        }
    }
    store.stopTracking(second);
    QCOMPARE(store.activeEntries().size(), 1);
    QCOMPARE(store.activeEntries().begin()->entry.taskName, QStringLiteral("eins"));
    QCOMPARE(store.projects().first().entries.size(), 1);
    QCOMPARE(store.projects().first().entries.first().taskName, QStringLiteral("zwei"));
}

void StoreTest::stopAfterProjectDeletedDropsEntry() {
    TimeTrackingStore store;
    store.addProject(QStringLiteral("Weg"), std::nullopt);
    store.startTracking(QStringLiteral("x"));
    store.deleteProject(1);
    QCOMPARE(store.activeEntries().size(), 1); // keeps running
    const QByteArray before = TestHome::readFile(file("projects.json"));
    removeStoreFiles();
    store.stopTracking(store.activeEntries().begin().key());
    QVERIFY(store.activeEntries().isEmpty());
    QVERIFY(store.projects().first().entries.isEmpty());
    QVERIFY(storeFilesPresent().isEmpty());
    Q_UNUSED(before);
}

void StoreTest::unknownTimerIdsChangeNothing() {
    TimeTrackingStore store;
    store.startTracking(QStringLiteral("x"));
    const auto before = store.activeEntries().begin().value();
    removeStoreFiles();
    const QUuid unknown = QUuid::createUuid();
    store.pauseTracking(unknown);
    store.resumeTracking(unknown);
    store.stopTracking(unknown);
    QCOMPARE(store.activeEntries().size(), 1);
    QVERIFY(!store.activeEntries().begin()->isPaused);
    QCOMPARE(store.activeEntries().begin()->entry, before.entry);
    QVERIFY(store.projects().first().entries.isEmpty());
    QVERIFY(storeFilesPresent().isEmpty());
}

void StoreTest::resetAllDataEndsTimersKeepsOtherCollections() {
    TimeTrackingStore store;
    store.addProject(QStringLiteral("A"), 50.0);
    store.addManualEntry(store.projects().at(1).id, makeEntry("e", 1, 2));
    store.startTracking(QStringLiteral("läuft"));
    store.setCustomers({makeCustomer(QStringLiteral("Muster"))});
    store.saveCustomers();
    store.addSavedNote(QStringLiteral("n"), QStringLiteral("c"));
    store.addArchivedInvoice(QStringLiteral("1"), std::nullopt, {});
    const QUuid oldDefault = store.projects().first().id;
    removeStoreFiles();

    store.resetAllData();
    QCOMPARE(storeFilesPresent(), QStringList{"projects.json"});
    QVERIFY(store.activeEntries().isEmpty());
    QCOMPARE(store.projects().size(), 1);
    QCOMPARE(store.projects().first().name, QStringLiteral("Standardprojekt"));
    QVERIFY(store.projects().first().id != oldDefault);
    QVERIFY(store.projects().first().entries.isEmpty());
    QCOMPARE(store.selectedProjectIndex(), 0);
    QCOMPARE(store.customers().size(), 1);
    QCOMPARE(store.savedNotes().size(), 1);
    QCOMPARE(store.archivedInvoices().size(), 1);
}

void StoreTest::deleteProjectIndexRules_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("selectedName"); // "" when no project is left
    QTest::newRow("delete 0 of 3, 2 selected") << 3 << 2 << 0 << 1 << "P2";
    QTest::newRow("delete 0 of 3, 1 selected") << 3 << 1 << 0 << 1 << "P2";
    QTest::newRow("delete the selected last") << 3 << 2 << 2 << 1 << "P1";
    QTest::newRow("delete after the selected") << 3 << 0 << 2 << 0 << "P0";
    QTest::newRow("delete the only project") << 1 << 0 << 0 << 0 << "";
    QTest::newRow("index out of range") << 3 << 1 << 3 << 1 << "P1";
    QTest::newRow("negative index") << 3 << 1 << -1 << 1 << "P1";
}

void StoreTest::deleteProjectIndexRules() {
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(int, deleted);
    QFETCH(int, index);
    QFETCH(QString, selectedName);
    TimeTrackingStore store;
    store.updateProject(0, QStringLiteral("P0"), std::nullopt);
    for (int i = 1; i < count; ++i) {
        store.addProject(QStringLiteral("P%1").arg(i), std::nullopt);
    }
    store.setSelectedProjectIndex(selected);
    removeStoreFiles();
    store.deleteProject(deleted);
    const bool valid = deleted >= 0 && deleted < count;
    QCOMPARE(store.projects().size(), valid ? count - 1 : count);
    QCOMPARE(store.selectedProjectIndex(), index);
    QCOMPARE(storeFilesPresent(), valid ? QStringList{"projects.json"} : QStringList{});
    if (selectedName.isEmpty()) {
        QVERIFY(store.projects().isEmpty());
    } else {
        QCOMPARE(store.projects().at(index).name, selectedName);
    }
}

void StoreTest::entryAndInvoiceOperations() {
    TimeTrackingStore store;
    const QUuid project = store.projects().first().id;
    TimeEntry a = makeEntry(QStringLiteral("a"), 100, 60);
    TimeEntry b = makeEntry(QStringLiteral("b"), 200, 60);
    b.hourlyRate = 99;
    store.addManualEntry(project, a);
    store.addManualEntry(project, b);
    QCOMPARE(store.projects().first().entries, (QList<TimeEntry>{a, b})); // unchanged, in order

    store.markEntriesInvoiced(project, {b.id, QUuid::createUuid()});
    QVERIFY(!store.projects().first().entries.at(0).isInvoiced);
    QVERIFY(store.projects().first().entries.at(1).isInvoiced);

    store.addArchivedInvoice(QStringLiteral("R-7"), std::nullopt, {b.id, a.id});
    const ArchivedInvoice invoice = store.archivedInvoices().first();
    QCOMPARE(invoice.entryIDs, (QList<QUuid>{b.id, a.id}));
    QVERIFY(!invoice.customerName);
    QVERIFY(!readArray(file("archivedInvoices.json")).at(0).toObject().contains("customerName"));
    QVERIFY(!TestHome::readFile(file("archivedInvoices.json")).contains('\n'));
    store.deleteArchivedInvoice(invoice.id);
    QVERIFY(store.archivedInvoices().isEmpty());
    QVERIFY(store.projects().first().entries.at(1).isInvoiced);
    QCOMPARE(TestHome::readFile(file("archivedInvoices.json")), QByteArray("[]"));

    store.deleteEntry(project, a.id);
    QCOMPARE(store.projects().first().entries.size(), 1);
    QCOMPARE(store.projects().first().entries.first().id, b.id);

    Customer first = makeCustomer(QStringLiteral("Erste"));
    Customer second = makeCustomer(QStringLiteral("Zweite"));
    store.setCustomers({first, second});
    second.city = QStringLiteral("Köln");
    store.updateCustomer(second);
    QCOMPARE(store.customers().at(1).city, QStringLiteral("Köln"));
    QCOMPARE(readArray(file("customers.json")).at(1).toObject().value("city").toString(),
             QStringLiteral("Köln"));
    store.deleteCustomer(0);
    QCOMPARE(store.customers(), QList<Customer>{second});

    store.addSavedNote(QStringLiteral("gleich"), QStringLiteral("1"));
    store.addSavedNote(QStringLiteral("gleich"), QStringLiteral("2"));
    QCOMPARE(store.savedNotes().size(), 2);
    store.deleteSavedNote(store.savedNotes().first().id);
    QCOMPARE(store.savedNotes().first().content, QStringLiteral("2"));

    store.updateProject(0, QStringLiteral("Umbenannt"), 70.0);
    store.updateProject(0, QStringLiteral("Umbenannt"), std::nullopt);
    QVERIFY(!store.projects().first().hourlyRate);
    store.resetProject(0);
    QVERIFY(store.projects().first().entries.isEmpty());
    QCOMPARE(store.projects().first().name, QStringLiteral("Umbenannt"));
}

namespace {

// One operation, after the fixture's data was saved and the files removed.
struct FileCase {
    const char* name;
    QStringList written;
    std::function<void(TimeTrackingStore&, const std::function<void()>& forgetFiles)> run;
};

const std::vector<FileCase>& fileCases() {
    using Forget = std::function<void()>;
    static const std::vector<FileCase> cases = {
        {"start", {"projects.json"}, [](auto& s, const Forget&) { s.startTracking("t"); }},
        {"pause",
         {},
         [](auto& s, const Forget& forget) {
             s.startTracking("t");
             forget();
             s.pauseTracking(s.activeEntries().begin().key());
         }},
        {"resume",
         {},
         [](auto& s, const Forget& forget) {
             s.startTracking("t");
             s.pauseTracking(s.activeEntries().begin().key());
             forget();
             s.resumeTracking(s.activeEntries().begin().key());
         }},
        {"stop",
         {"projects.json"},
         [](auto& s, const Forget& forget) {
             s.startTracking("t");
             forget();
             s.stopTracking(s.activeEntries().begin().key());
         }},
        {"select a project", {}, [](auto& s, const Forget&) { s.setSelectedProjectIndex(1); }},
        {"current project, index reset",
         {},
         [](auto& s, const Forget&) {
             s.setSelectedProjectIndex(9);
             s.currentProject();
         }},
        {"add project",
         {"projects.json"},
         [](auto& s, const Forget&) { s.addProject("Neu", 12.5); }},
        {"update project",
         {"projects.json"},
         [](auto& s, const Forget&) { s.updateProject(1, "X", std::nullopt); }},
        {"update project, bad index",
         {},
         [](auto& s, const Forget&) { s.updateProject(2, "X", std::nullopt); }},
        {"reset project", {"projects.json"}, [](auto& s, const Forget&) { s.resetProject(1); }},
        {"reset project, bad index", {}, [](auto& s, const Forget&) { s.resetProject(-1); }},
        {"reset all data", {"projects.json"}, [](auto& s, const Forget&) { s.resetAllData(); }},
        {"manual entry",
         {"projects.json"},
         [](auto& s, const Forget&) {
             s.addManualEntry(s.projects().at(1).id, makeEntry("m", 1, 1));
         }},
        {"manual entry, unknown project",
         {},
         [](auto& s, const Forget&) {
             s.addManualEntry(QUuid::createUuid(), makeEntry("m", 1, 1));
         }},
        {"delete entry",
         {"projects.json"},
         [](auto& s, const Forget&) {
             s.deleteEntry(s.projects().at(1).id, s.projects().at(1).entries.first().id);
         }},
        {"delete entry, unknown entry",
         {},
         [](auto& s, const Forget&) { s.deleteEntry(s.projects().at(1).id, QUuid::createUuid()); }},
        {"mark invoiced, empty list",
         {"projects.json"},
         [](auto& s, const Forget&) { s.markEntriesInvoiced(s.projects().at(1).id, {}); }},
        {"mark invoiced, unknown project",
         {},
         [](auto& s, const Forget&) {
             s.markEntriesInvoiced(QUuid::createUuid(), {s.projects().at(1).entries.first().id});
         }},
        {"save customers", {"customers.json"}, [](auto& s, const Forget&) { s.saveCustomers(); }},
        {"assign customers",
         {},
         [](auto& s, const Forget&) { s.setCustomers({makeCustomer("Neu")}); }},
        {"update customer",
         {"customers.json"},
         [](auto& s, const Forget&) {
             Customer c = s.customers().first();
             c.email = "a@b.de";
             s.updateCustomer(c);
         }},
        {"update customer, unknown id",
         {},
         [](auto& s, const Forget&) { s.updateCustomer(makeCustomer("X")); }},
        {"delete customer",
         {"customers.json"},
         [](auto& s, const Forget&) { s.deleteCustomer(0); }},
        {"delete customer, bad index", {}, [](auto& s, const Forget&) { s.deleteCustomer(1); }},
        {"add note", {"savedNotes.json"}, [](auto& s, const Forget&) { s.addSavedNote("a", "b"); }},
        {"delete note",
         {"savedNotes.json"},
         [](auto& s, const Forget&) { s.deleteSavedNote(s.savedNotes().first().id); }},
        {"delete note, unknown id",
         {},
         [](auto& s, const Forget&) { s.deleteSavedNote(QUuid::createUuid()); }},
        {"archive invoice",
         {"archivedInvoices.json"},
         [](auto& s, const Forget&) { s.addArchivedInvoice("2", QString("Muster"), {}); }},
        {"delete archived invoice",
         {"archivedInvoices.json"},
         [](auto& s, const Forget&) { s.deleteArchivedInvoice(s.archivedInvoices().first().id); }},
        {"delete archived invoice, unknown id",
         {},
         [](auto& s, const Forget&) { s.deleteArchivedInvoice(QUuid::createUuid()); }},
    };
    return cases;
}

} // namespace

void StoreTest::operationWritesOnlyItsFile_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < fileCases().size(); ++i) {
        QTest::newRow(fileCases()[i].name) << int(i);
    }
}

void StoreTest::operationWritesOnlyItsFile() {
    QFETCH(int, index);
    const FileCase& c = fileCases()[size_t(index)];
    TimeTrackingStore store;
    store.addProject(QStringLiteral("Zweites"), std::nullopt);
    store.addManualEntry(store.projects().at(1).id, makeEntry(QStringLiteral("e"), 1, 2));
    store.setCustomers({makeCustomer(QStringLiteral("Muster"))});
    store.saveCustomers();
    store.addSavedNote(QStringLiteral("n"), QStringLiteral("c"));
    store.addArchivedInvoice(QStringLiteral("1"), std::nullopt, {});
    store.setSelectedProjectIndex(0);
    removeStoreFiles();
    c.run(store, [this] { removeStoreFiles(); });
    QCOMPARE(storeFilesPresent(), c.written);
}

void StoreTest::nonFiniteRateIsNeverWritten() {
    TimeTrackingStore store;
    store.addProject(QStringLiteral("Gut"), 80.0);
    const QByteArray before = readWritten(file("projects.json"));
    Console::Capture capture;
    store.addProject(QStringLiteral("Unendlich"), std::numeric_limits<double>::infinity());
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error saving projects: ")));
    QCOMPARE(readWritten(file("projects.json")), before);
    QCOMPARE(store.projects().size(), 3); // memory keeps what the operation did
}

void StoreTest::failedLargeSaveLeavesOldFileAndNoTemporaryFile() {
    // Large enough that several megabytes are already on their way to disk when
    // the last entry turns out not to be writable.
    Project project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Groß");
    for (int i = 0; i < 20000; ++i) {
        TimeEntry entry = makeEntry(QStringLiteral("Konzeption Startseite %1").arg(i), i, 60);
        entry.projectId = project.id;
        project.entries.append(entry);
    }
    QString error;
    const QByteArray before = *encodeProjects({project}, &error);
    QVERIFY(before.size() > 4 * 1024 * 1024);
    TestHome::writeFile(file("projects.json"), before);

    TimeTrackingStore store;
    QCOMPARE(store.projects().first().entries.size(), 20000);
    Console::Capture capture;
    TimeEntry broken = makeEntry(QStringLiteral("kaputt"), 1, 1);
    broken.hourlyRate = std::numeric_limits<double>::quiet_NaN();
    store.addManualEntry(project.id, broken);
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error saving projects: ")));
    QCOMPARE(readWritten(file("projects.json")), before);
    QCOMPARE(QDir(documents()).entryList(QDir::Files | QDir::Hidden), QStringList{"projects.json"});

    // Once the entry is gone again, saving works and the file reads back whole.
    store.deleteEntry(project.id, broken.id);
    TimeTrackingStore reloaded;
    QCOMPARE(reloaded.projects().first().entries, project.entries);
}

void StoreTest::missingDocumentsFolderIsReported() {
    // A plain file where the Documents folder belongs: no folder can be made.
    TestHome::writeFile(m_home->path(QStringLiteral("Documents")), "kein Ordner");
    Console::Capture capture;
    TimeTrackingStore store;
    QVERIFY(capture.lines().isEmpty());
    QCOMPARE(store.projects().size(), 1);
    store.startTracking(QStringLiteral("x"));
    store.addSavedNote(QStringLiteral("n"), QStringLiteral("c"));
    AppSettings::shared().setColorScheme(ColorSchemeOption::dark);
    QCOMPARE(capture.lines().size(), 3);
    QVERIFY(capture.lines().at(0).startsWith(QStringLiteral("Error saving projects: ")));
    QVERIFY(capture.lines().at(1).startsWith(QStringLiteral("Error saving notes: ")));
    QVERIFY(capture.lines().at(2).startsWith(QStringLiteral("Error saving settings: ")));
    QCOMPARE(store.activeEntries().size(), 1);
}
