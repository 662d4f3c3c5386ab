#include "StoreTest.h"

#include "platform/FileNotices.h"
#include "platform/Files.h"
#include "store/RecordsJson.h"

#include <sys/stat.h>

using namespace StoreTestSupport;

// The store's and the settings' files as a user may find them after an editor,
// a crash or a mistake: each is read if it can be, is otherwise an ordinary
// unreadable file, and the app starts.
class StoreFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void deeplyNestedFileIsUnreadable_data();
    void deeplyNestedFileIsUnreadable();
    void unreadableFileIsReportedWithItsKeptName();
    void byteOrderMarkIsReadAndNotWritten_data();
    void byteOrderMarkIsReadAndNotWritten();
    void specialFileIsNeitherReadNorReplaced_data();
    void specialFileIsNeitherReadNorReplaced();
    void outOfRangeDatesAreKeptAsRead();
    void leftoversOfUnfinishedSavesAreRemovedAtStart();

private:
    QString file(const QString& name) const { return m_home->documents() + u'/' + name; }
    // Starts the store and the settings, as the app does.
    void start();
    // A save of the collection kept in `name`.
    void save(const QString& name);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TimeTrackingStore> m_store;
};

void StoreFilesTest::init() {
    m_home = std::make_unique<TestHome>();
    TimeTrackingStore::hasCleanedUserDefaults = true;
    AppSettings::resetShared();
    FileNotices::instance().take();
}

void StoreFilesTest::cleanup() {
    m_store.reset();
    AppSettings::resetShared();
    m_home.reset();
}

void StoreFilesTest::start() {
    AppSettings::shared();
    m_store = std::make_unique<TimeTrackingStore>();
}

void StoreFilesTest::save(const QString& name) {
    if (name == QLatin1String("projects.json")) {
        m_store->addProject(QStringLiteral("Neu"), std::nullopt);
    } else if (name == QLatin1String("customers.json")) {
        m_store->setCustomers({makeCustomer(QStringLiteral("Muster"))});
        m_store->saveCustomers();
    } else if (name == QLatin1String("savedNotes.json")) {
        m_store->addSavedNote(QStringLiteral("n"), QStringLiteral("c"));
    } else if (name == QLatin1String("archivedInvoices.json")) {
        m_store->addArchivedInvoice(QStringLiteral("1"), std::nullopt, {});
    } else {
        AppSettings::shared().setTimeRounding(TimeRoundingOption::tenMinutes);
    }
    TimeTrackingStore::waitForWrites();
}

namespace {

const QStringList prefixes = {
    "Error loading projects: ", "Error loading customers: ", "Error loading saved notes: ",
    "Error loading archived invoices: ", "Error loading settings: "};

QString loadPrefix(const QString& name) {
    return prefixes.at(storeFileNames.indexOf(name));
}

void addRowPerFile() {
    QTest::addColumn<QString>("name");
    for (const QString& name : storeFileNames) {
        QTest::newRow(qPrintable(name)) << name;
    }
}

QByteArray sampleContent(const QString& name) {
    if (name == QLatin1String("projects.json")) {
        return R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"Alt","entries":[]}])";
    }
    if (name == QLatin1String("customers.json")) {
        return R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","firstName":"","name":"Muster",
                 "gender":"w","company":"","address":"","postalCode":"","city":"","email":"",
                 "phone":"","taxId":""}])";
    }
    if (name == QLatin1String("savedNotes.json")) {
        return R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"n","content":"c"}])";
    }
    if (name == QLatin1String("archivedInvoices.json")) {
        return R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","invoiceNumber":"7","date":1,
                 "entryIDs":[]}])";
    }
    return R"({"colorScheme":"Dunkel","launchAtStartup":false,"startMinimized":false,
             "openLastProject":true,"timeRounding":"Keine Rundung","invoiceRounding":"Exakte Zeiten"})";
}

// Whether the sample of `name` was read.
bool sampleWasRead(const QString& name, TimeTrackingStore& store) {
    if (name == QLatin1String("projects.json")) {
        return store.projects().first().name == QLatin1String("Alt");
    }
    if (name == QLatin1String("customers.json")) {
        return store.customers().size() == 1;
    }
    if (name == QLatin1String("savedNotes.json")) {
        return store.savedNotes().size() == 1;
    }
    if (name == QLatin1String("archivedInvoices.json")) {
        return store.archivedInvoices().size() == 1;
    }
    return AppSettings::shared().colorScheme() == ColorSchemeOption::dark;
}

QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

void StoreFilesTest::deeplyNestedFileIsUnreadable_data() {
    addRowPerFile();
}

void StoreFilesTest::deeplyNestedFileIsUnreadable() {
    QFETCH(QString, name);
    // About 60 KB: an unknown key holding 30,000 nested arrays in a record.
    const int depth = 30000;
    QByteArray content = sampleContent(name);
    const qsizetype brace = content.indexOf('{');
    content.insert(brace + 1, "\"x\":" + QByteArray(depth, '[') + QByteArray(depth, ']') + ',');
    TestHome::writeFile(file(name), content);

    Console::Capture capture;
    start();
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY2(capture.lines().first().startsWith(loadPrefix(name)), qPrintable(capture.lines()[0]));
    QVERIFY(!sampleWasRead(name, *m_store));
    QCOMPARE(m_store->projects().size(), 1);
    QCOMPARE(TestHome::readFile(file(name)), content);
    save(name);
    QCOMPARE(asideFiles(m_home->documents(), name).size(), 1);
}

void StoreFilesTest::unreadableFileIsReportedWithItsKeptName() {
    TestHome::writeFile(file("projects.json"), "[{");
    TestHome::writeFile(file("app_settings.json"), "{}");
    start();
    const QList<FileNotices::Notice> notices = FileNotices::instance().take();
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices[0].path, file("app_settings.json")); // the settings are made first
    QCOMPARE(notices[1].path, file("projects.json"));
    // Nothing is moved yet; the first save moves it to the name the user was told.
    QVERIFY(asideFiles(m_home->documents(), "projects.json").isEmpty());
    QVERIFY(QFileInfo(notices[1].keptAs).fileName().startsWith("projects.json.unreadable-20"));
    save("projects.json");
    QCOMPARE(TestHome::readFile(notices[1].keptAs), QByteArray("[{"));

    // A store made again in the same process tells nothing twice.
    TestHome::writeFile(file("customers.json"), "kaputt");
    m_store = std::make_unique<TimeTrackingStore>();
    const QList<FileNotices::Notice> again = FileNotices::instance().take();
    QCOMPARE(again.size(), 1);
    QCOMPARE(again[0].path, file("customers.json"));
}

void StoreFilesTest::byteOrderMarkIsReadAndNotWritten_data() {
    addRowPerFile();
}

void StoreFilesTest::byteOrderMarkIsReadAndNotWritten() {
    QFETCH(QString, name);
    TestHome::writeFile(file(name), "\xEF\xBB\xBF" + sampleContent(name));
    Console::Capture capture;
    start();
    QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
    QVERIFY(sampleWasRead(name, *m_store));
    save(name);
    const QByteArray written = TestHome::readFile(file(name));
    QVERIFY(written.startsWith(name == QLatin1String("app_settings.json") ? "{" : "["));
    QVERIFY(asideFiles(m_home->documents(), name).isEmpty());
}

void StoreFilesTest::specialFileIsNeitherReadNorReplaced_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fifo");
    QTest::newRow("FIFO as projects") << "projects.json" << true;
    QTest::newRow("FIFO as settings") << "app_settings.json" << true;
    QTest::newRow("link to a device as customers") << "customers.json" << false;
}

void StoreFilesTest::specialFileIsNeitherReadNorReplaced() {
    QFETCH(QString, name);
    QFETCH(bool, fifo);
    const QString path = file(name);
    QVERIFY(fifo ? ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0
                 : QFile::link(QStringLiteral("/dev/zero"), path));
    const QStringList before = namesIn(m_home->documents());

    Console::Capture capture;
    start(); // a FIFO opened for reading would block here for ever
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().first().startsWith(loadPrefix(name)));
    QVERIFY(capture.lines().first().contains(QStringLiteral("not a regular file")));
    QCOMPARE(FileNotices::instance().take(), (QList<FileNotices::Notice>{{path, QString()}}));

    // Saving that collection fails with its line, every time; nothing is
    // renamed, replaced or left beside it.
    for (int i = 0; i < 2; ++i) {
        capture.clear();
        save(name);
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error saving")));
        QVERIFY(Files::isSpecialFile(path));
        QCOMPARE(namesIn(m_home->documents()), before);
    }
    QCOMPARE(QFileInfo(path).isSymLink(), !fifo);
}

void StoreFilesTest::outOfRangeDatesAreKeptAsRead() {
    Project project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Zeitreise");
    for (const double start : {1e300, -1e300, 8.7e15, std::numeric_limits<double>::max()}) {
        TimeEntry entry = makeEntry(QStringLiteral("weit weg"), start, 0);
        entry.endTime = Date(-start);
        project.entries.append(entry);
    }
    QString error;
    const QByteArray written = *encodeProjects({project}, &error);
    TestHome::writeFile(file("projects.json"), written);

    Console::Capture capture;
    start();
    QVERIFY(capture.lines().isEmpty());
    QCOMPARE(m_store->projects().first().entries, project.entries);
    // Durations and days of such entries are figures, not undefined behaviour.
    for (const TimeEntry& entry : m_store->projects().first().entries) {
        QVERIFY(entry.startTime.toDateTime().isValid());
    }
    m_store->addManualEntry(project.id, makeEntry(QStringLiteral("heute"), 794412429.0, 60));
    m_store->deleteEntry(project.id, m_store->projects().first().entries.last().id);
    TimeTrackingStore::waitForWrites();
    QCOMPARE(TestHome::readFile(file("projects.json")), written);
}

void StoreFilesTest::leftoversOfUnfinishedSavesAreRemovedAtStart() {
    // A kill between writing a save and renaming it left a whole copy behind.
    const QByteArray intact = sampleContent("projects.json");
    TestHome::writeFile(file("projects.json"), intact);
    const QString copy = file(".projects.json.saving-Qw3rT9");
    TestHome::writeFile(copy, QByteArray(5 * 1024 * 1024, ' ') + "[]");
    const QStringList others = {".app_settings.json.saving-Qw3rT9",
                                ".savedNotes.json.saving-Qw3rT9"};
    for (const QString& name : others) {
        TestHome::writeFile(file(name), "[]");
    }
    // The user's own files in Documents are none of ours.
    TestHome::writeFile(file("Brief.odt"), "Brief");
    TestHome::writeFile(file(".Brief.odt.saving-Qw3rT9"), "Brief");

    Console::Capture capture;
    start();
    QVERIFY(sampleWasRead("projects.json", *m_store));
    QCOMPARE(namesIn(m_home->documents()),
             (QStringList{".Brief.odt.saving-Qw3rT9", "Brief.odt", "projects.json"}));
    QCOMPARE(capture.lines().size(), 3);
    QVERIFY(capture.contains(copy));
    QCOMPARE(TestHome::readFile(file("projects.json")), intact);
}

QTEST_GUILESS_MAIN(StoreFilesTest)
#include "test_store_files.moc"
