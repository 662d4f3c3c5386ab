#include "TestHome.h"

#include "platform/Calendar.h"
#include "platform/Date.h"
#include "platform/Formatting.h"
#include "platform/Json.h"
#include "platform/JsonStream.h"

#include <QtTest>

#include <cmath>
#include <limits>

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

QTEST_GUILESS_MAIN(FilesTest)
#include "test_files.moc"
