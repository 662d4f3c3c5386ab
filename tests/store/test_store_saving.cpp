#include "TestHome.h"

#include "platform/Console.h"
#include "platform/FileNotices.h"
#include "store/AppSettings.h"
#include "store/ArchivedInvoice.h"
#include "store/Customer.h"
#include "store/Project.h"
#include "store/SavedNote.h"
#include "store/TimeTrackingStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

// What the store writes: the bytes of every file as this version has always
// written them, the projects file after any sequence of changes, and a file
// that stays whole when the process is killed while saving.
class StoreSavingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void filesKeepTheirBytes_data();
    void filesKeepTheirBytes();
    void savedFileEqualsWholeEncodingAfterEachChange_data();
    void savedFileEqualsWholeEncodingAfterEachChange();
    void killedWhileSavingLeavesOldOrNewFile();
    void storeThatGoesWaitsForItsSave();
    void failedSaveIsPrintedOnTheMainThread();

private:
    QString projectsFile() const { return TimeTrackingStore::projectsFilePath(); }
    // The file as it is once every save has reached the disk.
    QByteArray writtenProjects() const {
        TimeTrackingStore::waitForWrites();
        return TestHome::readFile(projectsFile());
    }

    std::unique_ptr<TestHome> m_home;
};

namespace {

constexpr char savingChildVariable[] = "PLUMEWARDEN_SAVING_CHILD";

QUuid fixedId(QRandomGenerator& random) {
    quint32 words[4];
    random.fillRange(words);
    return QUuid(words[0], ushort(words[1]), ushort(words[1] >> 16), uchar(words[2]),
                 uchar(words[2] >> 8), uchar(words[2] >> 16), uchar(words[2] >> 24),
                 uchar(words[3]), uchar(words[3] >> 8), uchar(words[3] >> 16),
                 uchar(words[3] >> 24));
}

// Texts that exercise the escaping and UTF-8 paths of the writer.
QStringList sampleTexts() {
    return {
        QStringLiteral("Besprechung mit dem Kunden"),
        QStringLiteral("Größe ändern – „Entwurf“ für 12 €"),
        QStringLiteral("Tab\tund\nZeile\r\n"),
        QStringLiteral("Anführungszeichen \" und \\ Backslash / Schrägstrich"),
        QStringLiteral("漢字 und 😀 und \u00A0 geschütztes Leerzeichen"),
        QStringLiteral("Steuerzeichen \x01 \x1F \b \f"),
        QString(),
        QString(QChar(0xD800)) + QStringLiteral(" einsames Ersatzzeichen ") + QChar(0xDC00),
        QStringLiteral("abcdefgh"),
        QStringLiteral("Konzeption Startseite und Navigation der mobilen Ansicht"),
    };
}

// Whole numbers, fractions, tiny and huge values, both sides of the limit up to
// which whole numbers are written without a fraction.
const double sampleNumbers[] = {0,
                                1,
                                -1,
                                794412429,
                                794412429.5,
                                794412429.123456789,
                                -3.0e-7,
                                1e-300,
                                9.0e15 - 1,
                                9.1e15,
                                1.7976931348623157e308,
                                123456789012.25,
                                -0.0,
                                0.1 + 0.2,
                                87.125,
                                2.5e-5,
                                65,
                                -757382400.75};

// Entries with every combination of the optional fields.
QList<TimeEntry> sampleEntries(QRandomGenerator& random, int count, const QUuid& projectId) {
    const QStringList texts = sampleTexts();
    const auto number = [&] {
        return sampleNumbers[random.bounded(int(std::size(sampleNumbers)))];
    };
    QList<TimeEntry> entries;
    for (int i = 0; i < count; ++i) {
        TimeEntry entry;
        entry.id = fixedId(random);
        entry.taskName = texts.at(random.bounded(int(texts.size())));
        entry.startTime = Date(number());
        if (i % 2 == 0) {
            entry.endTime = Date(number());
        }
        if (i % 3 != 0) {
            entry.projectId = i % 7 == 0 ? fixedId(random) : projectId;
        }
        if (i % 4 == 1) {
            entry.note = texts.at(random.bounded(int(texts.size())));
        }
        if (i % 5 == 2) {
            entry.hourlyRate = number();
        }
        entry.isInvoiced = i % 2 == 1;
        entries.append(entry);
    }
    return entries;
}

QList<Project> sampleProjects() {
    QRandomGenerator random(1405);
    QList<Project> projects;
    const auto add = [&](const QString& name, std::optional<double> rate, int entries) {
        Project project;
        project.id = fixedId(random);
        project.name = name;
        project.hourlyRate = rate;
        project.entries = sampleEntries(random, entries, project.id);
        projects.append(project);
    };
    add(QStringLiteral("Web \"Relaunch\"\n2026\t\\ €"), 87.5, 40);
    add(QStringLiteral("Leer"), std::nullopt, 0);
    add(QStringLiteral("Größe € 漢字"), 0.1 + 0.2, 17);
    add(QString(), std::nullopt, 1);
    return projects;
}

QList<Customer> sampleCustomers() {
    QRandomGenerator random(1406);
    const QStringList texts = sampleTexts();
    QList<Customer> customers;
    for (int i = 0; i < 4; ++i) {
        Customer customer;
        customer.id = fixedId(random);
        customer.firstName = texts.at(i);
        customer.name = texts.at(9 - i);
        customer.gender = allGenders.at(size_t(i % 3));
        customer.company = i == 2 ? QString() : texts.at(i + 3);
        customer.address = QStringLiteral("Hauptstraße %1\nHinterhaus").arg(i);
        customer.postalCode = QStringLiteral("0%1123").arg(i);
        customer.city = texts.at(i + 1);
        customer.email = QStringLiteral("kunde%1@example.de").arg(i);
        customer.phone = QStringLiteral("+49 30 1234-%1").arg(i);
        customer.taxId = i % 2 ? QStringLiteral("DE123456789") : QString();
        customers.append(customer);
    }
    return customers;
}

QList<SavedNote> sampleNotes() {
    QRandomGenerator random(1407);
    const QStringList texts = sampleTexts();
    return {SavedNote{fixedId(random), texts.at(1), texts.at(2) + texts.at(4)},
            SavedNote{fixedId(random), QString(), texts.at(7)}};
}

QList<ArchivedInvoice> sampleArchive() {
    QRandomGenerator random(1408);
    QList<ArchivedInvoice> invoices;
    for (int i = 0; i < 3; ++i) {
        ArchivedInvoice invoice;
        invoice.id = fixedId(random);
        invoice.invoiceNumber = QStringLiteral("RE-2026-%1 „Sonder“").arg(i);
        invoice.date = Date(sampleNumbers[i + 3]);
        if (i != 1) {
            invoice.customerName = sampleTexts().at(i + 1);
        }
        for (int k = 0; k < i * 2; ++k) {
            invoice.entryIDs.append(fixedId(random));
        }
        invoices.append(invoice);
    }
    return invoices;
}

AppSettings::Settings sampleSettings() {
    AppSettings::Settings settings;
    settings.colorScheme = QStringLiteral("Dunkel");
    settings.launchAtStartup = true;
    settings.timeRounding = QStringLiteral("15 Minuten");
    settings.invoiceRounding = QStringLiteral("Aufrunden \"genau\"");
    return settings;
}

using Encoding = std::function<std::optional<QByteArray>(QString*)>;

// A project of `count` ordinary entries, as a year of tracking makes them.
Project largeProject(int count, quint32 seed) {
    QRandomGenerator random(seed);
    Project project;
    project.id = fixedId(random);
    project.name = QStringLiteral("Webseite Bäckerei Müller");
    project.hourlyRate = 85;
    double start = 757382400.0;
    for (int i = 0; i < count; ++i) {
        TimeEntry entry;
        entry.id = fixedId(random);
        entry.taskName = sampleTexts().at(i % 2 ? 0 : 9);
        start += 600.0 + random.generateDouble() * 3000.0;
        entry.startTime = Date(start);
        entry.endTime = Date(start + 300.0 + random.generateDouble() * 7200.0);
        entry.projectId = project.id;
        entry.isInvoiced = i % 3 == 0;
        project.entries.append(entry);
    }
    return project;
}

QByteArray encoded(const QList<Project>& projects) {
    QString error;
    const auto bytes = encodeProjects(projects, &error);
    return bytes.value_or(error.toUtf8());
}

QString childTaskName(qsizetype index) {
    return QStringLiteral("Eintrag %1").arg(index);
}

// Files timers one after another until it is killed. After every third it waits
// for its file and says how many entries are on disk.
int runSavingChild(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    TimeTrackingStore::hasCleanedUserDefaults = true;
    TimeTrackingStore store;
    for (qsizetype filed = store.projects().first().entries.size();;) {
        store.startTracking(childTaskName(filed));
        store.stopTracking(store.activeEntries().begin().key());
        ++filed;
        if (filed % 3 == 0) {
            TimeTrackingStore::waitForWrites();
            std::printf("filed %lld\n", static_cast<long long>(filed));
            std::fflush(stdout);
        }
    }
}

} // namespace

void StoreSavingTest::init() {
    m_home = std::make_unique<TestHome>();
    TimeTrackingStore::hasCleanedUserDefaults = true;
}

void StoreSavingTest::cleanup() {
    TimeTrackingStore::waitForWrites();
    m_home.reset();
}

// The recorded files were written by this version's encoder; nothing may change
// a byte of what it writes for the same data.
void StoreSavingTest::filesKeepTheirBytes_data() {
    QTest::addColumn<QString>("golden");
    QTest::addColumn<Encoding>("encode");
    QTest::newRow("projects") << "projects.json" << Encoding([](QString* e) {
        return encodeProjects(sampleProjects(), e);
    });
    QTest::newRow("customers") << "customers.json" << Encoding([](QString* e) {
        return encodeCustomers(sampleCustomers(), e);
    });
    QTest::newRow("saved notes") << "savedNotes.json" << Encoding([](QString* e) {
        return encodeSavedNotes(sampleNotes(), e);
    });
    QTest::newRow("archive, compact")
        << "archivedInvoices.json"
        << Encoding([](QString* e) { return encodeArchivedInvoices(sampleArchive(), e); });
    QTest::newRow("settings") << "app_settings.json" << Encoding([](QString* e) {
        return encodeAppSettings(sampleSettings(), e);
    });
    QTest::newRow("no projects") << "no-projects.json"
                                 << Encoding([](QString* e) { return encodeProjects({}, e); });
}

void StoreSavingTest::filesKeepTheirBytes() {
    QFETCH(QString, golden);
    QFETCH(Encoding, encode);
    QString error;
    const auto bytes = encode(&error);
    QVERIFY2(bytes, qPrintable(error));
    const QByteArray expected =
        TestHome::readFile(QStringLiteral(PLUMEWARDEN_GOLDEN_FOLDER "/") + golden);
    if (*bytes != expected) {
        // For a look at the difference.
        const QString actual = QDir::temp().filePath(QStringLiteral("actual-") + golden);
        TestHome::writeFile(actual, *bytes);
        QFAIL(qPrintable(QStringLiteral("%1 differs from its recorded bytes; written as %2")
                             .arg(golden, actual)));
    }
}

void StoreSavingTest::savedFileEqualsWholeEncodingAfterEachChange_data() {
    QTest::addColumn<QList<Project>>("initial");
    QTest::newRow("no file") << QList<Project>();
    QTest::newRow("sample projects") << sampleProjects();
    QTest::newRow("1,500 entries in three projects")
        << QList<Project>{largeProject(700, 1), largeProject(500, 2), largeProject(300, 3)};
}

void StoreSavingTest::savedFileEqualsWholeEncodingAfterEachChange() {
    QFETCH(QList<Project>, initial);
    if (!initial.isEmpty()) {
        TestHome::writeFile(projectsFile(), encoded(initial));
    }
    TimeTrackingStore store;
    const auto check = [&](const char* step) {
        const QByteArray written = writtenProjects();
        if (written != encoded(store.projects())) {
            QTest::qFail(qPrintable(QStringLiteral("after %1").arg(QLatin1String(step))), __FILE__,
                         __LINE__);
            return false;
        }
        return true;
    };
    const auto entriesOf = [&](int project) { return store.projects().at(project).entries; };
    const auto project = [&](int index) { return store.projects().at(index).id; };

    store.startTracking(QStringLiteral("Konzept"));
    QVERIFY(check("start"));
    store.stopTracking(store.activeEntries().begin().key());
    QVERIFY(check("stop"));
    store.addProject(QStringLiteral("Neu „2026“"), 70);
    store.addManualEntry(project(int(store.projects().size()) - 1),
                         largeProject(1, 9).entries.first());
    QVERIFY(check("new project with a manual entry"));
    store.setSelectedProjectIndex(0);
    store.markEntriesInvoiced(project(0), {});
    QVERIFY(check("mark nothing"));
    const QList<TimeEntry> first = entriesOf(0);
    store.markEntriesInvoiced(project(0), {first.first().id, first.last().id});
    QVERIFY(check("mark first and last"));
    store.updateProject(0, QStringLiteral("Umbenannt \"neu\""), std::nullopt);
    QVERIFY(check("rename, rate removed"));
    store.updateProject(0, QStringLiteral("Umbenannt"), 99.5);
    QVERIFY(check("rate set"));
    store.deleteEntry(project(0), entriesOf(0).first().id);
    QVERIFY(check("delete first"));
    store.deleteEntry(project(0), entriesOf(0).last().id);
    QVERIFY(check("delete last"));

    // Random operations at random places, the file checked after each.
    QRandomGenerator random(14);
    for (int step = 0; step < 150; ++step) {
        const int index = random.bounded(int(store.projects().size()));
        const QList<TimeEntry> entries = entriesOf(index);
        const auto someEntry = [&] { return entries.at(random.bounded(int(entries.size()))).id; };
        switch (random.bounded(5)) {
        case 0:
            if (!entries.isEmpty()) {
                store.deleteEntry(project(index), someEntry());
            }
            break;
        case 1:
            if (!entries.isEmpty()) {
                store.markEntriesInvoiced(project(index), {someEntry(), someEntry()});
            }
            break;
        case 2:
            store.setSelectedProjectIndex(index);
            store.startTracking(sampleTexts().at(step % 10));
            store.stopTracking(store.activeEntries().begin().key());
            break;
        case 3: {
            TimeEntry entry = largeProject(1, quint32(step)).entries.first();
            entry.note = sampleTexts().at(step % 10);
            store.addManualEntry(project(index), entry);
            break;
        }
        case 4:
            store.updateProject(index, sampleTexts().at(step % 10),
                                step % 2 ? std::optional<double>(step) : std::nullopt);
            break;
        }
        QVERIFY(check("a random operation"));
    }

    // Many saves in a row: the last content wins.
    while (store.projects().first().entries.size() > 3) {
        store.deleteEntry(project(0), entriesOf(0).at(1).id);
    }
    QVERIFY(check("many deletions"));
    store.resetProject(0);
    QVERIFY(check("reset project"));
    store.deleteProject(0);
    QVERIFY(check("delete the first project"));
    while (!store.projects().isEmpty()) {
        store.deleteProject(int(store.projects().size()) - 1);
    }
    QVERIFY(check("delete every project"));
    QCOMPARE(writtenProjects(), QByteArray("[]"));
    store.startTracking(QStringLiteral("wieder"));
    QVERIFY(check("start without projects"));
    store.addProject(QStringLiteral("Zweites"), std::nullopt);
    store.resetAllData();
    QVERIFY(check("reset all data"));
}

void StoreSavingTest::killedWhileSavingLeavesOldOrNewFile() {
    // About 6 MB, so that a save takes long enough to be interrupted.
    const Project initial = largeProject(20000, 20260305);
    TestHome::writeFile(projectsFile(), encoded({initial}));
    qsizetype confirmed = initial.entries.size();
    int interrupted = 0; // saves a kill cut off, as the next start finds them
    QStringList delays;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(savingChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        const int delay = QRandomGenerator::global()->bounded(40, 400);
        delays.append(QString::number(delay));
        QThread::msleep(ulong(delay));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("filed ")) {
                confirmed = std::max(confirmed, qsizetype(line.mid(6).toLongLong()));
            } else if (line.contains("left behind by a save that did not finish")) {
                ++interrupted;
            }
        }

        const QString where = QStringLiteral("round %1, killed after %2 ms")
                                  .arg(round)
                                  .arg(delays.join(QStringLiteral(", ")));
        const QByteArray bytes = TestHome::readFile(projectsFile());
        QString error;
        const auto projects = decodeProjects(bytes, &error);
        QVERIFY2(projects, qPrintable(where + QStringLiteral(": ") + error));
        QVERIFY2(encoded(*projects) == bytes, qPrintable(where));
        QCOMPARE(projects->size(), 1);
        const QList<TimeEntry>& entries = projects->first().entries;
        QVERIFY2(entries.size() >= confirmed, qPrintable(where));
        QVERIFY2(entries.mid(0, initial.entries.size()) == initial.entries, qPrintable(where));
        for (qsizetype i = initial.entries.size(); i < entries.size(); ++i) {
            QVERIFY2(entries.at(i).taskName == childTaskName(i), qPrintable(where));
        }
    }
    QVERIFY2(confirmed > initial.entries.size(), "the child never finished a save");
    QVERIFY2(interrupted > 0, "no kill came in the middle of a save");
}

// The window's thread never waits for a save, but the process never ends
// before the last one is on disk: the store that goes waits for it.
void StoreSavingTest::storeThatGoesWaitsForItsSave() {
    TestHome::writeFile(projectsFile(), encoded({largeProject(20000, 7)}));
    auto store = std::make_unique<TimeTrackingStore>();
    store->startTracking(QStringLiteral("Zuletzt"));
    store->stopTracking(store->activeEntries().begin().key());
    const QList<Project> projects = store->projects();
    store.reset();
    const QByteArray onDisk = TestHome::readFile(projectsFile());
    QCOMPARE(onDisk, encoded(projects));
    QCOMPARE(QDir(m_home->documents()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"projects.json"});
}

// A save that fails on the writer's thread is printed on the main thread, once,
// by its event loop, without anyone waiting for it.
void StoreSavingTest::failedSaveIsPrintedOnTheMainThread() {
    QVERIFY(QDir().mkpath(projectsFile())); // a folder in the file's place
    Console::Capture capture;
    TimeTrackingStore store;
    capture.clear();
    store.startTracking(QStringLiteral("x"));
    QVERIFY(capture.lines().isEmpty());
    QTRY_COMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error saving projects: ")));
    QVERIFY(capture.lines().first().contains(QStringLiteral("not a regular file")));
    TimeTrackingStore::waitForWrites();
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(QFileInfo(projectsFile()).isDir());
    FileNotices::instance().take(); // the folder was reported when loading
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(savingChildVariable)) {
        return runSavingChild(argc, argv);
    }
    QCoreApplication application(argc, argv);
    StoreSavingTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_store_saving.moc"
