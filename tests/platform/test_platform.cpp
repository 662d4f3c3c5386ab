#include "TestHome.h"

#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Formatting.h"
#include "platform/Json.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <cmath>
#include <limits>

class PlatformTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Formatting::setTimeZone("Europe/Berlin"); }

    void currency_data();
    void currency();
    void shortDateMediumTime();
    void datePatternsAndStyles();
    void positionalHMS_data();
    void positionalHMS();
    void durationWords();
    void parseRate_data();
    void parseRate();
    void rateEditText();

    void pathsAreAbsoluteAndCreated();
    void userDefaultsKeepsKindsAcrossReopen();
    void userDefaultsConversions();
    void userDefaultsWritesOnlyTheChangedKey();
    void userDefaultsKeysCannotEscapeTheFolder();
    void userDefaultsWritesTheLatestOfQuickChanges();
    void userDefaultsLargeDataInPiecesAndFiles();

    void atomicWriteReplacesWholeFile();
    void setAsideKeepsUnreadableFileOnce();

    void uuidTextIsCanonicalUpperCase();
    void jsonReaderChecksTypes_data();
    void jsonReaderChecksTypes();
    void jsonEncoderRefusesNonFiniteNumbers();
    void jsonEncoderLayout();
    void jsonEncoderEscapes_data();
    void jsonEncoderEscapes();
    void jsonEncoderStreamsInPieces();

    void calendarDaysFollowLocalTime();
};

void PlatformTest::currency_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    const QString nbsp = QString(QChar(0x00A0));
    QTest::newRow("grouping") << 1234.5 << QStringLiteral("1.234,50") + nbsp + QStringLiteral("€");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0,00") + nbsp + QStringLiteral("€");
    QTest::newRow("half-even down") << 0.125 << QStringLiteral("0,12") + nbsp + QStringLiteral("€");
    QTest::newRow("half-even up") << 0.375 << QStringLiteral("0,38") + nbsp + QStringLiteral("€");
    QTest::newRow("negative") << -12.0 << QStringLiteral("-12,00") + nbsp + QStringLiteral("€");
    QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN()
                                << QStringLiteral("0,00 €");
}

void PlatformTest::currency() {
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(Formatting::currency(amount), text);
}

void PlatformTest::shortDateMediumTime() {
    // 2025-03-05 13:07:09 UTC is 14:07:09 in Berlin.
    QCOMPARE(Formatting::shortDateMediumTime(Date(762872829.0)),
             QStringLiteral("05.03.25, 14:07:09"));
}

void PlatformTest::datePatternsAndStyles() {
    const Date date(762872829.0);
    QCOMPARE(Formatting::dateInStyle(date, Formatting::Style::Long),
             QStringLiteral("5. März 2025"));
    QCOMPARE(Formatting::withPattern(date, QStringLiteral("dd.MM.yyyy")),
             QStringLiteral("05.03.2025"));
    QCOMPARE(Formatting::withPattern(date, QStringLiteral("HH:mm")), QStringLiteral("14:07"));
    QCOMPARE(Formatting::withPattern(date, QStringLiteral("MMMM yyyy")),
             QStringLiteral("März 2025"));
    QCOMPARE(Formatting::withPattern(date, QStringLiteral("yyyy-MM-dd")),
             QStringLiteral("2025-03-05"));
}

void PlatformTest::positionalHMS_data() {
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("minutes and seconds") << 307.0 << QStringLiteral("0:05:07");
    QTest::newRow("fraction cut off") << 59.999 << QStringLiteral("0:00:59");
    QTest::newRow("one of each") << 3723.0 << QStringLiteral("1:02:03");
    QTest::newRow("not wrapped at 24") << 90000.0 << QStringLiteral("25:00:00");
    QTest::newRow("negative") << -5.0 << QStringLiteral("-0:00:05");
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity()
                                << QStringLiteral("00:00:00");
}

void PlatformTest::positionalHMS() {
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(Formatting::positionalHMS(seconds), text);
}

void PlatformTest::durationWords() {
    using namespace Formatting;
    setUserLocale("de_DE");
    QCOMPARE(*durationInUnits(3900, Units::HoursMinutes, UnitsStyle::Abbreviated, false),
             QStringLiteral("1 Std., 5 Min."));
    QCOMPARE(*durationInUnits(7200, Units::HoursMinutes, UnitsStyle::Abbreviated, false),
             QStringLiteral("2 Std."));
    QCOMPARE(*durationInUnits(7200, Units::HoursMinutes, UnitsStyle::Abbreviated, true),
             QStringLiteral("2 Std., 0 Min."));
    QCOMPARE(*durationInUnits(0, Units::HoursMinutes, UnitsStyle::Abbreviated, false),
             QStringLiteral("0 Min."));
    QCOMPARE(*durationInUnits(3900, Units::HoursMinutes, UnitsStyle::Full, false),
             QStringLiteral("1 Stunde, 5 Minuten"));
    setUserLocale("en_US");
    QCOMPARE(*durationInUnits(3905, Units::HoursMinutesSeconds, UnitsStyle::Abbreviated, false),
             QStringLiteral("1 hr, 5 min, 5 sec"));
    QVERIFY(!durationInUnits(std::nan(""), Units::HoursMinutes, UnitsStyle::Full, false));
    setUserLocale({});
}

void PlatformTest::parseRate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << QStringLiteral("12,5") << true << 12.5;
    QTest::newRow("point") << QStringLiteral("85.555") << true << 85.555;
    QTest::newRow("negative") << QStringLiteral("-5") << true << -5.0;
    QTest::newRow("exponent") << QStringLiteral("1e2") << true << 100.0;
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("leading blank") << QStringLiteral(" 50") << false << 0.0;
    QTest::newRow("trailing blank") << QStringLiteral("50 ") << false << 0.0;
    QTest::newRow("two separators") << QStringLiteral("1.234,50") << false << 0.0;
    QTest::newRow("word") << QStringLiteral("viel") << false << 0.0;
    QTest::newRow("infinity") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("not a number") << QStringLiteral("nan") << false << 0.0;
    QTest::newRow("overflow") << QStringLiteral("1e999") << false << 0.0;
}

void PlatformTest::parseRate() {
    QFETCH(QString, text);
    QFETCH(bool, present);
    QFETCH(double, value);
    // The process locale must not matter.
    setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const auto rate = Numbers::parseRate(text);
    setlocale(LC_NUMERIC, "C");
    QCOMPARE(rate.has_value(), present);
    if (present) {
        QCOMPARE(*rate, value);
    }
}

void PlatformTest::rateEditText() {
    QCOMPARE(Numbers::rateEditText(85), QStringLiteral("85,00"));
    QCOMPARE(Numbers::rateEditText(1234.5), QStringLiteral("1234,50"));
}

void PlatformTest::pathsAreAbsoluteAndCreated() {
    TestHome home;
    for (const QString& folder :
         {Paths::documents(), Paths::applicationSupport(), Paths::pictures(),
          Paths::profileFolder(), Paths::userDefaultsFolder()}) {
        QVERIFY2(QDir::isAbsolutePath(folder), qPrintable(folder));
        QVERIFY2(folder.startsWith(home.root()), qPrintable(folder));
        QVERIFY(QFileInfo(folder).isDir());
    }
    QCOMPARE(Paths::profileFolder(), Paths::applicationSupport() + QStringLiteral("/Plumewarden"));
    QVERIFY(Paths::ensureFolder(QStringLiteral("relative/folder")).isEmpty());
}

void PlatformTest::userDefaultsKeepsKindsAcrossReopen() {
    TestHome home;
    {
        UserDefaults& defaults = UserDefaults::standard();
        QVERIFY(defaults.setData(QStringLiteral("blob"), QByteArray("\x00\x01\n\xff", 4)));
        QVERIFY(defaults.setString(QStringLiteral("name"), QStringLiteral("Größe\nzwei")));
        QVERIFY(defaults.setDouble(QStringLiteral("rate"), 0.1));
        QVERIFY(defaults.setBool(QStringLiteral("flag"), true));
        defaults.setString(QStringLiteral("gone"), QStringLiteral("x"));
        defaults.remove(QStringLiteral("gone"));
    }
    UserDefaults::resetStandard();
    UserDefaults& reopened = UserDefaults::standard();
    QStringList keys = reopened.keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{"blob", "flag", "name", "rate"}));
    QCOMPARE(reopened.kind(QStringLiteral("blob")), UserDefaults::Kind::Data);
    QCOMPARE(*reopened.data(QStringLiteral("blob")), QByteArray("\x00\x01\n\xff", 4));
    QCOMPARE(*reopened.string(QStringLiteral("name")), QStringLiteral("Größe\nzwei"));
    QCOMPARE(reopened.doubleValue(QStringLiteral("rate")), 0.1);
    QVERIFY(reopened.boolValue(QStringLiteral("flag")));
    QVERIFY(!reopened.data(QStringLiteral("name")));   // text is not data
    QVERIFY(!reopened.string(QStringLiteral("blob"))); // data is not text
}

void PlatformTest::userDefaultsConversions() {
    TestHome home;
    UserDefaults& d = UserDefaults::standard();
    d.setDouble(QStringLiteral("n"), 120);
    d.setString(QStringLiteral("word"), QStringLiteral("breit"));
    d.setString(QStringLiteral("numeric"), QStringLiteral("42.5"));
    d.setString(QStringLiteral("yes"), QStringLiteral("YES"));
    QCOMPARE(*d.string(QStringLiteral("n")), QStringLiteral("120"));
    QCOMPARE(d.doubleValue(QStringLiteral("word")), 0.0);
    QCOMPARE(d.doubleValue(QStringLiteral("numeric")), 42.5);
    QVERIFY(d.boolValue(QStringLiteral("n")));
    QVERIFY(d.boolValue(QStringLiteral("yes")));
    QVERIFY(!d.boolValue(QStringLiteral("word")));
    QVERIFY(!d.boolValue(QStringLiteral("absent")));
    QCOMPARE(d.doubleValue(QStringLiteral("absent")), 0.0);
}

void PlatformTest::userDefaultsWritesOnlyTheChangedKey() {
    TestHome home;
    UserDefaults& d = UserDefaults::standard();
    d.setData(QStringLiteral("big"), QByteArray(200000, 'x'));
    d.setBool(QStringLiteral("small"), false);
    QVERIFY(d.synchronize());
    const QString bigFile = d.folder() + QStringLiteral("/big");
    const QDateTime before = QFileInfo(bigFile).lastModified();
    QTest::qWait(20);
    d.setBool(QStringLiteral("small"), true);
    QVERIFY(d.synchronize());
    QCOMPARE(QFileInfo(bigFile).lastModified(), before);
    QCOMPARE(TestHome::readFile(d.folder() + QStringLiteral("/small")).right(1), QByteArray("1"));
}

void PlatformTest::userDefaultsKeysCannotEscapeTheFolder() {
    TestHome home;
    UserDefaults& d = UserDefaults::standard();
    const QString key = QStringLiteral("../../escape/.hidden key");
    QVERIFY(d.setString(key, QStringLiteral("v")));
    QVERIFY(d.synchronize());
    const QStringList files = QDir(d.folder()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 1);
    QVERIFY(!files.first().contains(QLatin1Char('/')));
    QVERIFY(!files.first().startsWith(QLatin1Char('.')));
    UserDefaults::resetStandard();
    QCOMPARE(*UserDefaults::standard().string(key), QStringLiteral("v"));
}

void PlatformTest::userDefaultsWritesTheLatestOfQuickChanges() {
    TestHome home;
    {
        UserDefaults d(Paths::userDefaultsFolder());
        for (int i = 0; i < 50; ++i) {
            d.setData(QStringLiteral("autoTrackingData"),
                      QByteArray(100000 + i, char('a' + i % 26)));
            d.setDouble(QStringLiteral("count"), i);
        }
        d.setString(QStringLiteral("removed"), QStringLiteral("x"));
        d.remove(QStringLiteral("removed"));
        // Destroying the store writes what is still queued.
    }
    UserDefaults reopened(Paths::userDefaultsFolder());
    QCOMPARE(reopened.data(QStringLiteral("autoTrackingData"))->size(), 100049);
    QCOMPARE(reopened.doubleValue(QStringLiteral("count")), 49.0);
    QVERIFY(!reopened.contains(QStringLiteral("removed")));
    QCOMPARE(QDir(reopened.folder()).entryList(QDir::Files).size(), 2);
}

// The tracker's history: set in pieces, left in its file when reopened, and
// every change seen in the generation.
void PlatformTest::userDefaultsLargeDataInPiecesAndFiles() {
    TestHome home;
    const QString key = QStringLiteral("history");
    UserDefaults::Pieces pieces(30);
    QByteArray whole;
    for (int i = 0; i < 3000; ++i) {
        pieces[i / 100].append(QByteArray(700 + i % 13, char('a' + i % 26)));
        whole.append(pieces[i / 100].last());
    }
    QVERIFY(whole.size() > UserDefaults::largeValueSize);
    quint64 generation = 0;
    {
        UserDefaults d(Paths::userDefaultsFolder());
        QCOMPARE(d.generation(key), quint64(0));
        QVERIFY(d.setDataPieces(key, pieces));
        generation = d.generation(key);
        QVERIFY(generation != 0);
        QCOMPARE(*d.data(key), whole);
        d.setData(QStringLiteral("small"), QByteArrayLiteral("s"));
        QCOMPARE(d.generation(key), generation);
    }
    UserDefaults reopened(Paths::userDefaultsFolder());
    QCOMPARE(reopened.kind(key), UserDefaults::Kind::Data);
    const quint64 loaded = reopened.generation(key);
    QVERIFY(loaded != 0 && loaded != generation);
    QCOMPARE(*reopened.data(key), whole); // from the file
    QCOMPARE(*reopened.data(QStringLiteral("small")), QByteArrayLiteral("s"));
    QCOMPARE(reopened.generation(key), loaded);
    reopened.setDataPieces(key, {{QByteArrayLiteral("[")}, {}, {QByteArrayLiteral("]")}});
    QCOMPARE(*reopened.data(key), QByteArrayLiteral("[]"));
    QVERIFY(reopened.generation(key) > loaded);
    reopened.remove(key);
    QCOMPARE(reopened.generation(key), quint64(0));
    QVERIFY(!reopened.data(key));
}

void PlatformTest::atomicWriteReplacesWholeFile() {
    TestHome home;
    const QString path = home.path(QStringLiteral("file.json"));
    QString error;
    QVERIFY(Files::writeAtomically(path, QByteArray(1000, 'a'), &error));
    QVERIFY(Files::writeAtomically(path, QByteArray("short"), &error));
    QCOMPARE(TestHome::readFile(path), QByteArray("short"));
    QVERIFY(!Files::writeAtomically(home.path(QStringLiteral("missing/dir/file")), "x", &error));
    QVERIFY(!error.isEmpty());
}

void PlatformTest::setAsideKeepsUnreadableFileOnce() {
    TestHome home;
    Console::Capture capture;
    const QString path = home.path(QStringLiteral("projects.json"));
    TestHome::writeFile(path, "garbage");
    Files::UnreadableFile guard;
    guard.markUnreadable();
    guard.beforeReplacing(path);
    QVERIFY(!QFileInfo::exists(path));
    const QStringList aside =
        QDir(home.root()).entryList({QStringLiteral("projects.json.unreadable-*")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(TestHome::readFile(home.path(aside.first())), QByteArray("garbage"));
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().first().contains(aside.first()));
    // Only the first save sets aside; later ones just replace.
    TestHome::writeFile(path, "new");
    guard.beforeReplacing(path);
    QVERIFY(QFileInfo::exists(path));
}

void PlatformTest::uuidTextIsCanonicalUpperCase() {
    const QUuid id = QUuid::fromString(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    QCOMPARE(Json::uuidText(id), QStringLiteral("6BA7B810-9DAD-11D1-80B4-00C04FD430C8"));
    QCOMPARE(*Json::parseUuid("6ba7b810-9dad-11d1-80b4-00c04fd430c8"), id);
    QVERIFY(!Json::parseUuid("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    QVERIFY(!Json::parseUuid("6ba7b8109dad11d180b400c04fd430c8"));
    QVERIFY(!Json::parseUuid("6ba7b810-9dad-11d1-80b4-00c04fd430cg"));

    // Every byte at every place: exactly the hexadecimal digits of either case
    // are read, each to its value, and the hyphens are required.
    const QByteArray canonical = "0123ABCD-EF01-abcd-ef23-456789ABCDEF";
    for (int at = 0; at < canonical.size(); ++at) {
        const bool hyphen = canonical.at(at) == '-';
        for (int byte = 0; byte < 256; ++byte) {
            QByteArray text = canonical;
            text[at] = char(byte);
            const auto id = Json::parseUuid(std::string_view(text.constData(), 36));
            const bool digit = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f') ||
                               (byte >= 'A' && byte <= 'F');
            const bool expected = hyphen ? byte == '-' : digit;
            QVERIFY2(bool(id) == expected, text.toHex().constData());
            if (id) {
                QCOMPARE(*id, QUuid::fromString(QLatin1String(text)));
            }
        }
    }
}

void PlatformTest::jsonReaderChecksTypes_data() {
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("readable");
    QTest::newRow("all present")
        << QByteArray(
               R"({"s":"x","n":1.5,"b":true,"u":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","extra":[1]})")
        << true;
    QTest::newRow("optional null")
        << QByteArray(
               R"({"s":"x","n":1,"b":false,"u":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","o":null})")
        << true;
    QTest::newRow("missing key")
        << QByteArray(R"({"s":"x","n":1,"u":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"})") << false;
    QTest::newRow("number as Boolean")
        << QByteArray(R"({"s":"x","n":1,"b":1,"u":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"})")
        << false;
    QTest::newRow("text as number")
        << QByteArray(R"({"s":"x","n":"1","b":true,"u":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"})")
        << false;
    QTest::newRow("bad UUID") << QByteArray(R"({"s":"x","n":1,"b":true,"u":"nope"})") << false;
    QTest::newRow("optional of wrong type")
        << QByteArray(
               R"({"s":"x","n":1,"b":true,"u":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","o":5})")
        << false;
    QTest::newRow("not an object") << QByteArray(R"([1,2])") << false;
}

void PlatformTest::jsonReaderChecksTypes() {
    QFETCH(QByteArray, document);
    QFETCH(bool, readable);
    Json::Document doc;
    QString error;
    QVERIFY(doc.parse(document, &error));
    Json::Reader reader;
    Json::ObjectReader object(reader, doc.root(), Json::Path{});
    object.string("s");
    object.number("n");
    object.boolean("b");
    object.uuid("u");
    object.optionalString("o");
    QCOMPARE(!reader.failed(), readable);
    if (!readable) {
        QVERIFY(!reader.error().isEmpty());
    }
}

void PlatformTest::jsonEncoderRefusesNonFiniteNumbers() {
    Json::Encoder good(false);
    good.startObject();
    good.key("rate");
    good.number(85);
    good.key("time");
    good.number(1.5);
    good.endObject();
    QVERIFY(good.ok());
    QCOMPARE(good.bytes(), QByteArray(R"({"rate":85,"time":1.5})"));

    Json::Encoder bad(true);
    bad.startArray();
    bad.number(std::numeric_limits<double>::infinity());
    bad.endArray();
    QVERIFY(!bad.ok());
    QVERIFY(!bad.error().isEmpty());
}

void PlatformTest::jsonEncoderLayout() {
    const auto write = [](Json::Encoder& e) {
        e.startObject();
        e.key("a");
        e.startArray();
        e.number(1);
        e.startObject();
        e.key("b");
        e.startArray();
        e.endArray();
        e.endObject();
        e.startObject();
        e.endObject();
        e.number(-0.25);
        e.endArray();
        e.key("c");
        e.boolean(false);
        e.key("d");
        e.null();
        e.endObject();
    };
    Json::Encoder pretty(true);
    write(pretty);
    QCOMPARE(pretty.takeBytes(),
             QByteArray("{\n  \"a\": [\n    1,\n    {\n      \"b\": []\n    },\n"
                        "    {},\n    -0.25\n  ],\n  \"c\": false,\n"
                        "  \"d\": null\n}"));
    Json::Encoder compact(false);
    write(compact);
    QCOMPARE(compact.takeBytes(), QByteArray(R"({"a":[1,{"b":[]},{},-0.25],"c":false,"d":null})"));
}

void PlatformTest::jsonEncoderEscapes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << QStringLiteral("Konzeption Startseite")
                           << QByteArray(R"("Konzeption Startseite")");
    QTest::newRow("quote and backslash after a plain run")
        << QStringLiteral("Besprechung \"Kick-off\" C:\\")
        << QByteArray(R"("Besprechung \"Kick-off\" C:\\")");
    QTest::newRow("control characters")
        << QStringLiteral("a\nb\tc\x01\x1f\b\f\r") << QByteArray(R"("a\nb\tc\u0001\u001F\b\f\r")");
    QTest::newRow("slash stays") << QStringLiteral("a/b") << QByteArray(R"("a/b")");
    QTest::newRow("umlauts and euro")
        << QStringLiteral("Größe 5 €") << QStringLiteral("\"Größe 5 €\"").toUtf8();
    QTest::newRow("outside the BMP")
        << QString::fromUcs4(U"x\U0001F600y") << QByteArray("\"x\xF0\x9F\x98\x80y\"");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("abcd")
                                    << QByteArray("\"\xEF\xBF\xBD"
                                                  "abcd\"");
    QTest::newRow("empty") << QString() << QByteArray(R"("")");
}

void PlatformTest::jsonEncoderEscapes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    Json::Encoder encoder(false);
    encoder.string(text);
    QCOMPARE(encoder.takeBytes(), json);
    // Keys take the same escapes.
    if (!text.contains(QChar(0xD800))) {
        const QByteArray utf8 = text.toUtf8();
        Json::Encoder keys(false);
        keys.startObject();
        keys.key(utf8.constData());
        keys.null();
        keys.endObject();
        QCOMPARE(keys.takeBytes(), "{" + json + ":null}");
    }
}

void PlatformTest::jsonEncoderStreamsInPieces() {
    const auto write = [](Json::Encoder& e) {
        e.startArray();
        for (int i = 0; i < 40000; ++i) {
            e.startObject();
            e.key("id");
            e.uuid(QUuid(uint(i), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
            e.key("taskName");
            e.string(QStringLiteral("Überarbeitung der Produktseiten"));
            e.key("startTime");
            e.number(794412429.5 + i);
            e.endObject();
        }
        e.endArray();
    };
    Json::Encoder whole(true);
    write(whole);
    const QByteArray expected = whole.takeBytes();
    QVERIFY(expected.size() > 3 * Json::OutputBuffer::chunkBytes);

    QByteArray streamed;
    int pieces = 0;
    Json::Encoder encoder(true);
    encoder.streamTo([&](const char* data, qsizetype size) {
        streamed.append(data, size);
        ++pieces;
        return true;
    });
    write(encoder);
    encoder.finish();
    QVERIFY(encoder.ok());
    QCOMPARE(streamed, expected);
    QVERIFY(pieces > 3);

    Json::Encoder failing(true);
    failing.streamTo([](const char*, qsizetype) { return false; });
    write(failing);
    failing.finish();
    QVERIFY(!failing.ok());
    QVERIFY(!failing.error().isEmpty());
}

void PlatformTest::calendarDaysFollowLocalTime() {
    // 2025-03-05 23:30 in Berlin is 22:30 UTC; its day starts at 23:00 UTC the day before.
    const Date lateEvening = Date::fromDateTime(QDateTime(QDate(2025, 3, 5), QTime(23, 30)));
    const Date start = Calendar::startOfDay(lateEvening);
    QCOMPARE(start.toDateTime(), QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    QVERIFY(Calendar::isSameDay(start, lateEvening));
    QVERIFY(!Calendar::isSameDay(lateEvening, lateEvening.addingSeconds(3600)));
    // Across the change to summer time a calendar day is 23 hours long.
    const Date before = Date::fromDateTime(QDateTime(QDate(2025, 3, 29), QTime(12, 0)));
    QCOMPARE(Calendar::addingDays(before, 1).secondsSince(before), 23 * 3600.0);
    // A month starts at local midnight of its first day, also in summer time.
    QCOMPARE(Calendar::startOfMonth(lateEvening).toDateTime(),
             QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    const Date summer = Date::fromDateTime(QDateTime(QDate(2025, 7, 31), QTime(23, 59)));
    QCOMPARE(Calendar::startOfMonth(summer).unixSeconds(),
             QDateTime(QDate(2025, 6, 30), QTime(22, 0), Qt::UTC).toSecsSinceEpoch() * 1.0);
}

QTEST_GUILESS_MAIN(PlatformTest)
#include "test_platform.moc"
