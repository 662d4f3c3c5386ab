#include "StoreTest.h"

using namespace StoreTestSupport;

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
    TimeTrackingStore::waitForWrites(); // a save still on its way would bring its file back
    for (const QString& name : storeFileNames) {
        QFile::remove(file(name));
    }
}

QStringList StoreTest::storeFilesPresent() const {
    TimeTrackingStore::waitForWrites();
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
    QVERIFY(QJsonDocument::fromJson(readWritten(file(name))).isArray() ||
            QJsonDocument::fromJson(readWritten(file(name))).isObject());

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
