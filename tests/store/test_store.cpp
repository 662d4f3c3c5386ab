#include "TestHome.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/UserDefaults.h"
#include "store/AppSettings.h"
#include "store/Models.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

// The data store: start-up, the clean-up of old user defaults, the timers,
// the operations and the files each of them writes; and the settings.
class StoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartHasDefaultProjectAndNoFiles();
    void emptyProjectsFileGivesDefaultProject();
    void unreadableFilesAreReportedAndStartEmpty_data();
    void unreadableFilesAreReportedAndStartEmpty();
    void unreadableFileIsKeptAsideBeforeFirstSave_data();
    void unreadableFileIsKeptAsideBeforeFirstSave();
    void collectionsSurviveRestartButTimersDoNot();
    void tickAndChangeSignals();

    void cleanupRemovesLegacyKeysInOrder();
    void cleanupThreshold_data();
    void cleanupThreshold();
    void secondStorePrintsNoCleanup();

    void pausedTimerShowsConstantFigure();
    void stoppedEntrySpansPauses();
    void startWithoutProjectsCreatesDefault();
    void startWithIndexBeyondLastUsesFirst();
    void twoTimersInOneProject();
    void stopAfterProjectDeletedDropsEntry();
    void unknownTimerIdsChangeNothing();
    void resetAllDataEndsTimersKeepsOtherCollections();

    void deleteProjectIndexRules_data();
    void deleteProjectIndexRules();
    void entryAndInvoiceOperations();

    void operationWritesOnlyItsFile_data();
    void operationWritesOnlyItsFile();
    void nonFiniteRateIsNeverWritten();
    void failedLargeSaveLeavesOldFileAndNoTemporaryFile();
    void missingDocumentsFolderIsReported();

    void settingsFirstStartWritesNothing();
    void settingsLoadKeepsValueForUnknownText();
    void settingsFileMissingKeyFailsAsWhole();
    void settingsEveryAssignmentWrites();
    void settingsMigration_data();
    void settingsMigration();
    void settingsMigrationWinsOverFile();

private:
    QString documents() const { return m_home->documents(); }
    QString file(const QString& name) const { return documents() + QLatin1Char('/') + name; }
    void removeStoreFiles();
    QStringList storeFilesPresent() const;

    std::unique_ptr<TestHome> m_home;
};

namespace {

const QStringList storeFileNames{"projects.json", "customers.json", "savedNotes.json",
                                 "archivedInvoices.json", "app_settings.json"};

QJsonArray readArray(const QString& path) {
    return QJsonDocument::fromJson(TestHome::readFile(path)).array();
}

Customer makeCustomer(const QString& name) {
    Customer customer;
    customer.id = QUuid::createUuid();
    customer.name = name;
    return customer;
}

TimeEntry makeEntry(const QString& task, double start, double span) {
    TimeEntry entry;
    entry.id = QUuid::createUuid();
    entry.taskName = task;
    entry.startTime = Date(start);
    entry.endTime = Date(start + span);
    return entry;
}

QStringList asideFiles(const QString& folder, const QString& name) {
    return QDir(folder).entryList({name + QStringLiteral(".unreadable-*")}, QDir::Files);
}

} // namespace

void StoreTest::init() {
    m_home = std::make_unique<TestHome>();
    TimeTrackingStore::hasCleanedUserDefaults = true; // most tests are not about the clean-up
    AppSettings::resetShared();
}

void StoreTest::cleanup() {
    AppSettings::resetShared();
    m_home.reset();
}

void StoreTest::removeStoreFiles() {
    for (const QString& name : storeFileNames) {
        QFile::remove(file(name));
    }
}

QStringList StoreTest::storeFilesPresent() const {
    QStringList present;
    for (const QString& name : storeFileNames) {
        if (QFileInfo::exists(file(name))) {
            present << name;
        }
    }
    return present;
}

void StoreTest::firstStartHasDefaultProjectAndNoFiles() {
    Console::Capture capture;
    TimeTrackingStore store;
    QCOMPARE(store.projects().size(), 1);
    QCOMPARE(store.projects().first().name, QStringLiteral("Standardprojekt"));
    QVERIFY(!store.projects().first().hourlyRate);
    QVERIFY(store.customers().isEmpty());
    QVERIFY(store.savedNotes().isEmpty());
    QVERIFY(store.archivedInvoices().isEmpty());
    QCOMPARE(store.selectedProjectIndex(), 0);
    QVERIFY(capture.lines().isEmpty());
    QVERIFY(storeFilesPresent().isEmpty());

    store.startTracking(QStringLiteral("Konzept"));
    QCOMPARE(storeFilesPresent(), QStringList{"projects.json"});
    const QJsonArray written = readArray(file("projects.json"));
    QCOMPARE(written.size(), 1);
    QCOMPARE(written.at(0).toObject().value("name").toString(), QStringLiteral("Standardprojekt"));
    QVERIFY(written.at(0).toObject().value("entries").toArray().isEmpty());
}

void StoreTest::emptyProjectsFileGivesDefaultProject() {
    TestHome::writeFile(file("projects.json"), "[]");
    TimeTrackingStore store;
    QCOMPARE(store.projects().size(), 1);
    QCOMPARE(store.projects().first().name, QStringLiteral("Standardprojekt"));
    QCOMPARE(TestHome::readFile(file("projects.json")), QByteArray("[]"));
}

void StoreTest::unreadableFilesAreReportedAndStartEmpty_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("projects, entry without isInvoiced")
        << "projects.json"
        << QByteArray(R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"Alt","entries":[
               {"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":1}]}])")
        << "Error loading projects: ";
    QTest::newRow("customers not JSON")
        << "customers.json" << QByteArray("Kunden") << "Error loading customers: ";
    QTest::newRow("notes, wrong type")
        << "savedNotes.json" << QByteArray("[3]") << "Error loading saved notes: ";
    QTest::newRow("archive, bad UUID")
        << "archivedInvoices.json"
        << QByteArray(R"([{"id":"x","invoiceNumber":"1","date":1,"entryIDs":[]}])")
        << "Error loading archived invoices: ";
}

void StoreTest::unreadableFilesAreReportedAndStartEmpty() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TestHome::writeFile(file(name), content);
    Console::Capture capture;
    TimeTrackingStore store;
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().first().startsWith(message));
    QVERIFY2(capture.lines().first().size() > message.size(), "the error's description follows");
    QCOMPARE(store.projects().size(), 1);
    QCOMPARE(store.projects().first().name, QStringLiteral("Standardprojekt"));
    QVERIFY(store.customers().isEmpty() && store.savedNotes().isEmpty() &&
            store.archivedInvoices().isEmpty());
    // Nothing is written or moved until a save.
    QCOMPARE(TestHome::readFile(file(name)), content);
    QVERIFY(asideFiles(documents(), name).isEmpty());
}

void StoreTest::unreadableFileIsKeptAsideBeforeFirstSave_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("projects") << "projects.json";
    QTest::newRow("customers") << "customers.json";
    QTest::newRow("saved notes") << "savedNotes.json";
    QTest::newRow("archive") << "archivedInvoices.json";
    QTest::newRow("settings") << "app_settings.json";
}

void StoreTest::unreadableFileIsKeptAsideBeforeFirstSave() {
    QFETCH(QString, name);
    const QByteArray broken = "{ \"kaputt\": ";
    TestHome::writeFile(file(name), broken);

    Console::Capture capture;
    TimeTrackingStore store;
    AppSettings& settings = AppSettings::shared();
    capture.clear();
    auto save = [&] {
        if (name == "projects.json") {
            store.addProject(QStringLiteral("Neu"), std::nullopt);
        } else if (name == "customers.json") {
            store.setCustomers({makeCustomer(QStringLiteral("Muster"))});
            store.saveCustomers();
        } else if (name == "savedNotes.json") {
            store.addSavedNote(QStringLiteral("n"), QStringLiteral("c"));
        } else if (name == "archivedInvoices.json") {
            store.addArchivedInvoice(QStringLiteral("1"), std::nullopt, {});
        } else {
            settings.setTimeRounding(TimeRoundingOption::tenMinutes);
        }
    };
    save();
    const QStringList aside = asideFiles(documents(), name);
    QCOMPARE(aside.size(), 1);
    QVERIFY(aside.first().startsWith(name + QStringLiteral(".unreadable-20")));
    QCOMPARE(TestHome::readFile(documents() + QLatin1Char('/') + aside.first()), broken);
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY2(capture.lines().first().contains(aside.first()), "the line says where it went");
    QVERIFY(QJsonDocument::fromJson(TestHome::readFile(file(name))).isArray() ||
            QJsonDocument::fromJson(TestHome::readFile(file(name))).isObject());

    // Later saves replace the new file and set nothing more aside.
    capture.clear();
    save();
    QCOMPARE(asideFiles(documents(), name).size(), 1);
    QVERIFY(capture.lines().isEmpty());
}

void StoreTest::collectionsSurviveRestartButTimersDoNot() {
    QUuid entryId;
    {
        TimeTrackingStore store;
        store.addProject(QStringLiteral("Webseite"), 85.0);
        store.addProject(QStringLiteral("Ohne Satz"), std::nullopt);
        store.setSelectedProjectIndex(1);
        store.startTracking(QStringLiteral("Läuft weiter"));
        TimeEntry entry = makeEntry(QStringLiteral("Entwurf"), 794400000.5, 3600.25);
        entry.note = QStringLiteral("Notiz");
        entryId = entry.id;
        store.addManualEntry(store.projects().at(1).id, entry);
        store.setCustomers({makeCustomer(QStringLiteral("Muster"))});
        store.saveCustomers();
        store.addSavedNote(QStringLiteral("Zahlung"), QStringLiteral("14 Tage"));
        store.addArchivedInvoice(QStringLiteral("R-1"), QStringLiteral("Muster"), {entryId});
    }
    TimeTrackingStore store;
    QCOMPARE(store.projects().size(), 3);
    QCOMPARE(store.projects().at(1).name, QStringLiteral("Webseite"));
    QCOMPARE(store.projects().at(1).hourlyRate, std::optional<double>(85.0));
    QCOMPARE(store.projects().at(1).entries.size(), 1);
    QCOMPARE(store.projects().at(1).entries.first().id, entryId);
    QCOMPARE(store.projects().at(1).entries.first().note, std::optional<QString>("Notiz"));
    QCOMPARE(store.projects().at(1).entries.first().startTime, Date(794400000.5));
    QCOMPARE(store.customers().size(), 1);
    QCOMPARE(store.savedNotes().first().content, QStringLiteral("14 Tage"));
    QCOMPARE(store.archivedInvoices().first().entryIDs, QList<QUuid>{entryId});
    QCOMPARE(store.archivedInvoices().first().date, Clock::now());
    QVERIFY(store.activeEntries().isEmpty());
    QCOMPARE(store.selectedProjectIndex(), 0);
}

void StoreTest::tickAndChangeSignals() {
    TimeTrackingStore store;
    QSignalSpy changed(&store, &TimeTrackingStore::changed);
    QSignalSpy tick(&store, &TimeTrackingStore::tick);
    store.startTracking(QStringLiteral("a"));
    QCOMPARE(changed.size(), 1);
    const QUuid id = store.activeEntries().begin().key();
    store.pauseTracking(id);
    store.resumeTracking(id);
    store.addProject(QStringLiteral("Zweites"), std::nullopt);
    store.setSelectedProjectIndex(0);
    QCOMPARE(changed.size(), 5);
    // Nothing changes, nothing is announced.
    store.setSelectedProjectIndex(0);
    store.pauseTracking(QUuid::createUuid());
    store.deleteProject(7);
    QCOMPARE(changed.size(), 5);
    QVERIFY(tick.wait(2000));
    QCOMPARE(changed.size(), 5); // a tick changes nothing
}

void StoreTest::cleanupRemovesLegacyKeysInOrder() {
    TimeTrackingStore::hasCleanedUserDefaults = false;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setString(QStringLiteral("profile_data"), QStringLiteral("{}"));
    defaults.setBool(QStringLiteral("activeEntries"), true);
    defaults.setData(QStringLiteral("timeProjects"), QByteArray(10, 'x'));
    defaults.setDouble(QStringLiteral("savedNotes"), 3);
    defaults.setString(QStringLiteral("timeRounding"), QStringLiteral("Bogus"));
    Console::Capture capture;
    TimeTrackingStore store;
    QCOMPARE(capture.lines(),
             (QStringList{"Bereinige UserDefaults von großen Daten...",
                          "Removing potentially large data from UserDefaults: timeProjects",
                          "Removing potentially large data from UserDefaults: activeEntries",
                          "Removing potentially large data from UserDefaults: savedNotes",
                          "Removing potentially large data from UserDefaults: profile_data",
                          "UserDefaults-Bereinigung abgeschlossen"}));
    QVERIFY(TimeTrackingStore::hasCleanedUserDefaults);
    // A text under a "time" key is no data and stays, also on disk.
    UserDefaults::resetStandard();
    QCOMPARE(UserDefaults::standard().keys(), QStringList{"timeRounding"});
    // The legacy projects are not taken over.
    QCOMPARE(store.projects().size(), 1);
}

void StoreTest::cleanupThreshold_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("removed");
    const int data = int(UserDefaults::Kind::Data);
    const int text = int(UserDefaults::Kind::Text);
    QTest::newRow("time key, 100000 bytes stay") << "timeCache" << data << 100000 << false;
    QTest::newRow("time key, 100001 bytes go") << "timeCache" << data << 100001 << true;
    QTest::newRow("profile_ key") << "profile_image" << data << 150000 << true;
    QTest::newRow("contains Data") << "myDataStore" << data << 150000 << true;
    QTest::newRow("contains Entries") << "oldEntriesList" << data << 150000 << true;
    QTest::newRow("tracker data stays") << "autoTrackingData" << data << 5000000 << false;
    QTest::newRow("tracker flag key stays") << "autoTrackingEnabled" << data << 150000 << false;
    QTest::newRow("large text stays") << "timeRounding" << text << 300000 << false;
    QTest::newRow("not a candidate") << "windowState" << data << 150000 << false;
    QTest::newRow("case-sensitive") << "TimeCache" << data << 150000 << false;
}

void StoreTest::cleanupThreshold() {
    QFETCH(QString, key);
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(bool, removed);
    TimeTrackingStore::hasCleanedUserDefaults = false;
    UserDefaults& defaults = UserDefaults::standard();
    if (kind == int(UserDefaults::Kind::Data)) {
        defaults.setData(key, QByteArray(size, '\x01'));
    } else {
        defaults.setString(key, QString(size, QLatin1Char('a')));
    }
    Console::Capture capture;
    TimeTrackingStore store;
    QCOMPARE(capture.lines().size(), removed ? 3 : 2);
    if (removed) {
        QCOMPARE(capture.lines().at(1),
                 QStringLiteral("Removing large data (%1 bytes) from UserDefaults: %2")
                     .arg(size)
                     .arg(key));
    }
    UserDefaults::resetStandard();
    QCOMPARE(UserDefaults::standard().contains(key), !removed);
}

void StoreTest::secondStorePrintsNoCleanup() {
    TimeTrackingStore::hasCleanedUserDefaults = false;
    Console::Capture capture;
    {
        TimeTrackingStore first;
        first.addProject(QStringLiteral("P"), std::nullopt);
    }
    QCOMPARE(capture.lines().size(), 2);
    UserDefaults::standard().setData(QStringLiteral("timeBlob"), QByteArray(200000, 'x'));
    capture.clear();
    TimeTrackingStore second;
    QVERIFY(capture.lines().isEmpty());
    QCOMPARE(second.projects().size(), 2); // the files are loaded again
    QVERIFY(UserDefaults::standard().contains(QStringLiteral("timeBlob")));
}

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
    const QByteArray before = TestHome::readFile(file("projects.json"));
    Console::Capture capture;
    store.addProject(QStringLiteral("Unendlich"), std::numeric_limits<double>::infinity());
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error saving projects: ")));
    QCOMPARE(TestHome::readFile(file("projects.json")), before);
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
    QCOMPARE(TestHome::readFile(file("projects.json")), before);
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

void StoreTest::settingsFirstStartWritesNothing() {
    Console::Capture capture;
    AppSettings& settings = AppSettings::shared();
    QCOMPARE(settings.colorScheme(), ColorSchemeOption::light);
    QVERIFY(!settings.launchAtStartup());
    QVERIFY(!settings.startMinimized());
    QVERIFY(settings.openLastProject());
    QCOMPARE(settings.timeRounding(), TimeRoundingOption::none);
    QCOMPARE(settings.invoiceRounding(), InvoiceRoundingOption::none);
    QVERIFY(!QFileInfo::exists(file("app_settings.json")));
    QVERIFY(capture.lines().isEmpty());
}

void StoreTest::settingsLoadKeepsValueForUnknownText() {
    TestHome::writeFile(file("app_settings.json"),
                        R"({"colorScheme":"Dark","launchAtStartup":true,"startMinimized":true,
                            "openLastProject":false,"timeRounding":"10 Minuten",
                            "invoiceRounding":"Abrunden"})");
    AppSettings& settings = AppSettings::shared();
    QCOMPARE(settings.colorScheme(), ColorSchemeOption::light);
    QVERIFY(settings.launchAtStartup());
    QVERIFY(settings.startMinimized());
    QVERIFY(!settings.openLastProject());
    QCOMPARE(settings.timeRounding(), TimeRoundingOption::tenMinutes);
    QCOMPARE(settings.invoiceRounding(), InvoiceRoundingOption::roundDown);
    const QJsonObject written =
        QJsonDocument::fromJson(TestHome::readFile(file("app_settings.json"))).object();
    QCOMPARE(written.value("colorScheme").toString(), QStringLiteral("Hell"));
    QCOMPARE(written.value("invoiceRounding").toString(), QStringLiteral("Abrunden"));
    QCOMPARE(written.value("openLastProject"), QJsonValue(false));
}

void StoreTest::settingsFileMissingKeyFailsAsWhole() {
    const QByteArray content = R"({"colorScheme":"Dunkel","launchAtStartup":true,
        "startMinimized":true,"timeRounding":"5 Minuten","invoiceRounding":"Aufrunden"})";
    TestHome::writeFile(file("app_settings.json"), content);
    Console::Capture capture;
    AppSettings& settings = AppSettings::shared();
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error loading settings: ")));
    QCOMPARE(settings.colorScheme(), ColorSchemeOption::light);
    QVERIFY(!settings.launchAtStartup());
    QCOMPARE(settings.timeRounding(), TimeRoundingOption::none);
    QCOMPARE(TestHome::readFile(file("app_settings.json")), content);
}

void StoreTest::settingsEveryAssignmentWrites() {
    AppSettings& settings = AppSettings::shared();
    QSignalSpy changed(&settings, &AppSettings::changed);
    settings.setInvoiceRounding(InvoiceRoundingOption::roundNearest);
    QCOMPARE(QJsonDocument::fromJson(TestHome::readFile(file("app_settings.json")))
                 .object()
                 .value("invoiceRounding")
                 .toString(),
             QStringLiteral("Auf nächste Einheit runden"));
    // An equal value is written again as well.
    QFile::remove(file("app_settings.json"));
    settings.setInvoiceRounding(InvoiceRoundingOption::roundNearest);
    QVERIFY(QFileInfo::exists(file("app_settings.json")));
    QCOMPARE(changed.size(), 2);
    AppSettings::resetShared();
    QCOMPARE(AppSettings::shared().invoiceRounding(), InvoiceRoundingOption::roundNearest);
}

void StoreTest::settingsMigration_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("takenOver");
    const int text = int(UserDefaults::Kind::Text);
    const int number = int(UserDefaults::Kind::Number);
    const int boolean = int(UserDefaults::Kind::Boolean);
    QTest::newRow("scheme Dunkel") << "colorScheme" << text << "Dunkel" << true;
    QTest::newRow("scheme in English") << "colorScheme" << text << "Dark" << false;
    QTest::newRow("flag as Boolean") << "launchAtStartup" << boolean << "1" << true;
    QTest::newRow("flag as number 0") << "openLastProject" << number << "0" << true;
    QTest::newRow("flag as text YES") << "startMinimized" << text << "YES" << true;
    QTest::newRow("rounding valid") << "timeRounding" << text << "15 Minuten" << true;
    QTest::newRow("rounding unknown") << "timeRounding" << text << "15 minutes" << false;
    QTest::newRow("invoice rounding valid") << "invoiceRounding" << text << "Aufrunden" << true;
    QTest::newRow("invoice rounding as number") << "invoiceRounding" << number << "1" << false;
}

void StoreTest::settingsMigration() {
    QFETCH(QString, key);
    QFETCH(int, kind);
    QFETCH(QString, value);
    QFETCH(bool, takenOver);
    UserDefaults& defaults = UserDefaults::standard();
    switch (UserDefaults::Kind(kind)) {
    case UserDefaults::Kind::Text:
        defaults.setString(key, value);
        break;
    case UserDefaults::Kind::Number:
        defaults.setDouble(key, value.toDouble());
        break;
    case UserDefaults::Kind::Boolean:
        defaults.setBool(key, value == QLatin1String("1"));
        break;
    case UserDefaults::Kind::Data:
        break;
    }
    AppSettings& settings = AppSettings::shared();
    QCOMPARE(defaults.contains(key), !takenOver);
    QCOMPARE(QFileInfo::exists(file("app_settings.json")), takenOver);
    if (!takenOver) {
        QCOMPARE(settings.colorScheme(), ColorSchemeOption::light);
        QCOMPARE(settings.timeRounding(), TimeRoundingOption::none);
        QCOMPARE(settings.invoiceRounding(), InvoiceRoundingOption::none);
        return;
    }
    const QJsonObject written =
        QJsonDocument::fromJson(TestHome::readFile(file("app_settings.json"))).object();
    if (key == QLatin1String("colorScheme")) {
        QCOMPARE(settings.colorScheme(), ColorSchemeOption::dark);
    } else if (key == QLatin1String("launchAtStartup")) {
        QVERIFY(settings.launchAtStartup());
    } else if (key == QLatin1String("openLastProject")) {
        QVERIFY(!settings.openLastProject());
    } else if (key == QLatin1String("startMinimized")) {
        QVERIFY(settings.startMinimized());
    } else if (key == QLatin1String("timeRounding")) {
        QCOMPARE(settings.timeRounding(), TimeRoundingOption::fifteenMinutes);
    } else {
        QCOMPARE(settings.invoiceRounding(), InvoiceRoundingOption::roundUp);
    }
    QCOMPARE(written.size(), 6);
    // Taken over once: the next start finds nothing more to take.
    AppSettings::resetShared();
    QFile::remove(file("app_settings.json"));
    AppSettings::shared();
    QVERIFY(!QFileInfo::exists(file("app_settings.json")));
}

void StoreTest::settingsMigrationWinsOverFile() {
    TestHome::writeFile(file("app_settings.json"),
                        R"({"colorScheme":"Hell","launchAtStartup":false,"startMinimized":false,
                            "openLastProject":true,"timeRounding":"5 Minuten",
                            "invoiceRounding":"Exakte Zeiten"})");
    UserDefaults::standard().setString(QStringLiteral("colorScheme"), QStringLiteral("Dunkel"));
    UserDefaults::standard().setString(QStringLiteral("timeRounding"), QStringLiteral("egal"));
    AppSettings& settings = AppSettings::shared();
    QCOMPARE(settings.colorScheme(), ColorSchemeOption::dark);
    QCOMPARE(settings.timeRounding(), TimeRoundingOption::fiveMinutes);
    QVERIFY(!UserDefaults::standard().contains(QStringLiteral("colorScheme")));
    QVERIFY(UserDefaults::standard().contains(QStringLiteral("timeRounding")));
    const QJsonObject written =
        QJsonDocument::fromJson(TestHome::readFile(file("app_settings.json"))).object();
    QCOMPARE(written.value("colorScheme").toString(), QStringLiteral("Dunkel"));
    QCOMPARE(written.value("timeRounding").toString(), QStringLiteral("5 Minuten"));
}

QTEST_GUILESS_MAIN(StoreTest)
#include "test_store.moc"
