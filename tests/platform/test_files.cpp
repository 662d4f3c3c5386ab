#include "TestHome.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Calendar.h"
#include "platform/Console.h"
#include "platform/Date.h"
#include "platform/FileNotices.h"
#include "platform/Files.h"
#include "platform/Formatting.h"
#include "platform/Json.h"
#include "platform/JsonStream.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <cmath>
#include <limits>
#include <sys/stat.h>

// What the readers make of files that were damaged, hand-edited or planted:
// odd content never crashes, hangs or corrupts; it is an unreadable file.
class FilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Formatting::setTimeZone("Europe/Berlin"); }

    void deepNestingIsUnreadable_data();
    void deepNestingIsUnreadable();
    void byteOrderMarkIsSkipped_data();
    void byteOrderMarkIsSkipped();
    void dateConversionsSaturate_data();
    void dateConversionsSaturate();

    void onlyRegularFilesAreReadOrReplaced_data();
    void onlyRegularFilesAreReadOrReplaced();
    void writingThroughALinkKeepsTheLink();
    void temporaryFileHasOneRecognisableName();
    void leftoversOfUnfinishedSavesAreRemoved();
    void userDefaultsRemoveLeftoversAndReportSpecialFiles();
    void newAndReplacedFilesKeepTheirRights();
};

namespace {

// One record whose unknown member "x" holds `depth` nested arrays.
QByteArray nestedDocument(int depth) {
    return QByteArray(R"([{"known":1,"x":)") + QByteArray(depth, '[') + QByteArray(depth, ']') +
           "}]";
}

// Both readers, reading the known member and skipping the rest.
bool readsWithDocument(const QByteArray& json, QString* error) {
    Json::Document document;
    if (!document.parse(json, error)) {
        return false;
    }
    Json::Reader reader;
    reader.forEach(document.root(), Json::Path{},
                   [&](Json::Element element, const Json::Path& path) {
                       Json::ObjectReader object(reader, element, path);
                       object.number("known");
                   });
    *error = reader.error();
    return !reader.failed();
}

bool readsWithStream(const QByteArray& json, QString* error) {
    Json::StreamReader reader(json);
    reader.forEachTopLevelElement([&](Json::StreamValue element, const Json::Path& path) {
        reader.forEachMember(
            element, path,
            [&](std::string_view key, Json::StreamValue value, const Json::Path& at) {
                if (key == "known") {
                    reader.number(value, at);
                } else {
                    reader.skip(value, at);
                }
            });
    });
    *error = reader.error();
    return !reader.failed();
}

} // namespace

void FilesTest::deepNestingIsUnreadable_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("readable");
    QTest::newRow("ordinary") << 3 << true;
    QTest::newRow("just under the limit") << 1000 << true;
    QTest::newRow("over the limit") << 1100 << false;
    // About 60 KB: enough to overflow the stack of a reader that recurses freely.
    QTest::newRow("30000 levels") << 30000 << false;
}

void FilesTest::deepNestingIsUnreadable() {
    QFETCH(int, depth);
    QFETCH(bool, readable);
    const QByteArray json = nestedDocument(depth);
    QString error;
    QCOMPARE(readsWithDocument(json, &error), readable);
    QCOMPARE(error.isEmpty(), readable);
    QCOMPARE(readsWithStream(json, &error), readable);
    QCOMPARE(error.isEmpty(), readable);
}

void FilesTest::byteOrderMarkIsSkipped_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("readable");
    const QByteArray bom("\xEF\xBB\xBF");
    QTest::newRow("leading mark") << bom + R"([{"known":1}])" << true;
    QTest::newRow("mark and white space") << bom + "\n  " + R"([{"known":1}])" << true;
    QTest::newRow("mark only") << bom << false;
    QTest::newRow("two marks") << bom + bom + R"([{"known":1}])" << false;
    QTest::newRow("mark after white space") << " " + bom + R"([{"known":1}])" << false;
}

void FilesTest::byteOrderMarkIsSkipped() {
    QFETCH(QByteArray, json);
    QFETCH(bool, readable);
    QString error;
    QCOMPARE(readsWithDocument(json, &error), readable);
    QCOMPARE(readsWithStream(json, &error), readable);
    // The same with the spare capacity a file read brings along.
    QByteArray padded = json;
    padded.reserve(json.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    QCOMPARE(readsWithDocument(padded, &error), readable);
    QCOMPARE(readsWithStream(padded, &error), readable);
}

void FilesTest::dateConversionsSaturate_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("latest");
    QTest::newRow("1e300") << 1e300 << true;
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << true;
    QTest::newRow("just past the limit") << 8.7e15 << true;
    QTest::newRow("-1e300") << -1e300 << false;
    QTest::newRow("lowest double") << std::numeric_limits<double>::lowest() << false;
}

void FilesTest::dateConversionsSaturate() {
    QFETCH(double, seconds);
    QFETCH(bool, latest);
    const Date stored(seconds);
    const double limitSeconds = Date::dateTimeLimitMilliseconds / 1000.0;
    const Date edge = Date::fromUnixSeconds(latest ? limitSeconds : -limitSeconds);

    const QDateTime converted = stored.toDateTime();
    QVERIFY(converted.isValid());
    QCOMPARE(converted, edge.toDateTime());
    QCOMPARE(converted.toMSecsSinceEpoch(),
             qint64(latest ? Date::dateTimeLimitMilliseconds : -Date::dateTimeLimitMilliseconds));

    // Calendar arithmetic on it stays near the edge instead of wrapping round.
    const Date day = Calendar::startOfDay(stored);
    QVERIFY(std::fabs(day.secondsSince(edge)) <= 86400.0 * 2);
    QVERIFY(Calendar::isSameDay(stored, edge));
    QVERIFY(std::fabs(Calendar::addingMonths(stored, latest ? -1 : 1).secondsSince(edge)) <
            86400.0 * 32);
    QVERIFY(std::fabs(Calendar::addingDays(stored, latest ? -1 : 1).secondsSince(edge)) <=
            86400.0 * 2);
    // The value itself is what was stored.
    QCOMPARE(stored.secondsSinceReferenceDate, seconds);
}

namespace {

// Something at `path` that is no regular file; false when it cannot be made here.
bool makeSpecial(const QString& kind, const QString& path) {
    if (kind == QLatin1String("fifo")) {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }
    if (kind == QLatin1String("link to a device")) {
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }
    return QDir().mkdir(path);
}

QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

void FilesTest::onlyRegularFilesAreReadOrReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "link to a device";
    QTest::newRow("folder") << "folder";
}

void FilesTest::onlyRegularFilesAreReadOrReplaced() {
    QFETCH(QString, kind);
    TestHome home;
    const QString path = home.path(QStringLiteral("projects.json"));
    QVERIFY(makeSpecial(kind, path));
    QVERIFY(Files::isSpecialFile(path));
    const QStringList before = namesIn(home.root());

    // Neither waits for a writer nor reads for ever.
    QString error;
    QVERIFY(!Files::readAll(path, &error));
    QVERIFY(error.contains(QStringLiteral("not a regular file")));

    QVERIFY(!Files::writeAtomically(path, "[]", &error));
    QVERIFY(error.contains(QStringLiteral("not a regular file")));
    QVERIFY(Files::isSpecialFile(path));
    QCOMPARE(namesIn(home.root()), before); // no temporary file either

    // Reported to the user without a name to keep it under, and never set aside.
    Files::UnreadableFile guard;
    guard.reportUnreadable(path);
    QVERIFY(!guard.isUnreadable());
    const QList<FileNotices::Notice> notices = FileNotices::instance().take();
    QCOMPARE(notices, (QList<FileNotices::Notice>{{path, QString()}}));
    QVERIFY(guard.beforeReplacing(path));
    QCOMPARE(namesIn(home.root()), before);

    QVERIFY(!Files::isSpecialFile(home.path(QStringLiteral("missing.json"))));
}

void FilesTest::writingThroughALinkKeepsTheLink() {
    TestHome home;
    const QString target = home.path(QStringLiteral("real.json"));
    const QString link = home.path(QStringLiteral("projects.json"));
    TestHome::writeFile(target, "old");
    QVERIFY(QFile::link(target, link));
    QString error;
    QVERIFY(Files::readAll(link, &error));
    QVERIFY2(Files::writeAtomically(link, "new", &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(TestHome::readFile(target), QByteArray("new"));
}

void FilesTest::temporaryFileHasOneRecognisableName() {
    TestHome home;
    const QString path = home.path(QStringLiteral("projects.json"));
    TestHome::writeFile(path, "old");
    {
        AtomicFileWriter writer(path);
        QVERIFY(writer.open());
        QVERIFY(writer.write("new", 3));
        const QStringList names = namesIn(home.root());
        QCOMPARE(names.size(), 2);
        const QString temporary =
            names.first() == QLatin1String("projects.json") ? names.last() : names.first();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\.projects\\.json\\.saving-[A-Za-z0-9]{6}$"))
                     .match(temporary)
                     .hasMatch(),
                 qPrintable(temporary));
        QVERIFY(AtomicFileWriter::isTemporaryFileName(temporary, QStringLiteral("projects.json")));
        QVERIFY(!AtomicFileWriter::isTemporaryFileName(temporary, QStringLiteral("json")));
        QCOMPARE(TestHome::readFile(path), QByteArray("old"));
        QVERIFY(writer.commit());
    }
    QCOMPARE(namesIn(home.root()), QStringList{"projects.json"});
    QCOMPARE(TestHome::readFile(path), QByteArray("new"));

    // A cancelled write and an abandoned one leave nothing behind.
    {
        AtomicFileWriter cancelled(path);
        QVERIFY(cancelled.open() && cancelled.write("x", 1));
        cancelled.cancel();
        AtomicFileWriter abandoned(path);
        QVERIFY(abandoned.open() && abandoned.write("y", 1));
    }
    QCOMPARE(namesIn(home.root()), QStringList{"projects.json"});
    QCOMPARE(TestHome::readFile(path), QByteArray("new"));
}

void FilesTest::leftoversOfUnfinishedSavesAreRemoved() {
    TestHome home;
    const QString path = home.path(QStringLiteral("projects.json"));
    TestHome::writeFile(path, "intact");
    const QStringList leftovers = {".projects.json.saving-AbC123", ".projects.json.saving-000000"};
    // Not ours, or not of this file: all stay.
    const QStringList others = {"projects.json.AbC123",          ".projects.json.saving-AbC12",
                                ".projects.json.saving-AbC1234", ".customers.json.saving-AbC123",
                                "projects.json.saving-AbC123",   "notes.txt"};
    for (const QString& name : leftovers + others) {
        TestHome::writeFile(home.path(name), QByteArray(5 * 1024, 'x'));
    }
    Console::Capture capture;
    const QStringList removed = AtomicFileWriter::removeLeftovers(path);
    QCOMPARE(removed.size(), leftovers.size());
    QCOMPARE(capture.lines().size(), leftovers.size());
    for (const QString& name : leftovers) {
        QVERIFY(!QFileInfo::exists(home.path(name)));
        QVERIFY(capture.contains(home.path(name)));
    }
    for (const QString& name : others) {
        QVERIFY2(QFileInfo::exists(home.path(name)), qPrintable(name));
    }
    QCOMPARE(TestHome::readFile(path), QByteArray("intact"));

    // Beside every file of a folder of our own.
    QCOMPARE(AtomicFileWriter::removeLeftoversIn(home.root()).size(), 1); // the customers one
    QVERIFY(!QFileInfo::exists(home.path(QStringLiteral(".customers.json.saving-AbC123"))));
}

void FilesTest::userDefaultsRemoveLeftoversAndReportSpecialFiles() {
    TestHome home;
    const QString folder = home.path(QStringLiteral("defaults"));
    QVERIFY(QDir().mkpath(folder));
    {
        UserDefaults defaults(folder);
        defaults.setString(QStringLiteral("name"), QStringLiteral("Wert"));
    }
    TestHome::writeFile(folder + QStringLiteral("/.autoTrackingData.saving-Zz9Zz9"), "halb");
    QVERIFY(makeSpecial(QStringLiteral("fifo"), folder + QStringLiteral("/autoTrackingData")));
    FileNotices::instance().take();

    Console::Capture capture;
    UserDefaults reopened(folder);
    QCOMPARE(reopened.string(QStringLiteral("name")), QStringLiteral("Wert"));
    QVERIFY(!reopened.contains(QStringLiteral("autoTrackingData")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/.autoTrackingData.saving-Zz9Zz9")));
    QVERIFY(capture.contains(QStringLiteral("not a regular file")));
    QCOMPARE(
        FileNotices::instance().take(),
        (QList<FileNotices::Notice>{{folder + QStringLiteral("/autoTrackingData"), QString()}}));

    // A value set under that key does not replace the FIFO.
    reopened.setData(QStringLiteral("autoTrackingData"), "[]");
    QVERIFY(!reopened.synchronize());
    QVERIFY(Files::isSpecialFile(folder + QStringLiteral("/autoTrackingData")));
}

void FilesTest::newAndReplacedFilesKeepTheirRights() {
    TestHome home;
    const QString fresh = home.path(QStringLiteral("fresh.json"));
    const mode_t mask = ::umask(0022);
    QString error;
    QVERIFY(Files::writeAtomically(fresh, "{}", &error));
    ::umask(mask);
    // Owner, group and others (Qt adds the current user's rights beside them).
    const QFile::Permissions modeBits(0x7077);
    QCOMPARE(QFileInfo(fresh).permissions() & modeBits,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    const QString kept = home.path(QStringLiteral("kept.json"));
    TestHome::writeFile(kept, "{}");
    QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(Files::writeAtomically(kept, "[]", &error));
    QCOMPARE(QFileInfo(kept).permissions() & modeBits, QFile::ReadOwner | QFile::WriteOwner);
}

QTEST_GUILESS_MAIN(FilesTest)
#include "test_files.moc"
