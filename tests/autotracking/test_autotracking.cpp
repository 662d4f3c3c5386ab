#include "TrackerFixture.h"

#include "autotracking/AutoTrackingModel.h"
#include "autotracking/X11FrontmostApplicationProvider.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/FileNotices.h"
#include "platform/Formatting.h"
#include "platform/Json.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>

#include <memory>

namespace {

const QString dataKey = AutoTrackingManager::dataKey;
const QString enabledKey = AutoTrackingManager::enabledKey;

} // namespace

class AutoTrackingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Formatting::setTimeZone("Europe/Berlin"); }
    void cleanupTestCase() { Formatting::setTimeZone({}); }

    void switchingBackAndForthGivesSessionsInOrder();
    void sessionsAreIdentifiedByIdentifierAndGroupedByName();
    void nameChangeInFrontKeepsTheFirstName();
    void applicationsWithoutIdentifierCountAsOne();
    void nothingInFrontLetsTheSessionContinue();
    void sessionAcrossMidnightBelongsToItsFirstDay();
    void openSessionsCountUpToNow();
    void stoppingWithoutSessionWritesOnlyTheSwitch();
    void clearingWhileOnKeepsSwitchAndOpenSession();
    void managerMadeWhileSwitchedOnTracksAtOnce();
    void discardedManagerDropsItsOpenSession();
    void ticksAreCheapWhileTheSameAppStaysInFront();
    void timerSamplesEverySecondWhileOn();
    void changedFollowsEveryChange();

    void storedDataIsReadBack_data();
    void storedDataIsReadBack();
    void unreadableStoredData_data();
    void unreadableStoredData();
    void savedDataRoundTripsCompactly();
    void unreadableValueIsKeptAsideBeforeReplacing();
    void unreadableValueStaysUntilASaveReplacesIt();
    void defaultManagerWithoutDisplayTracksNothing();
};

void AutoTrackingTest::switchingBackAndForthGivesSessionsInOrder() {
    Tracker t;
    Clock::setNow(berlin(2026, 3, 5, 9, 0));
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    AutoTrackingManager& m = t.make();
    m.startTracking();
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 10);
    t.switchTo(QStringLiteral("Alpha"), QStringLiteral("org.alpha"), 20);
    Clock::advance(5);
    m.stopTracking();

    QCOMPARE(m.dailyUsageData().size(), 1);
    const DailyAppUsage& day = m.dailyUsageData().first();
    QCOMPARE(day.date, berlin(2026, 3, 5, 0, 0));
    QCOMPARE(appNames(day.sessions), QStringList({"Alpha", "Beta", "Alpha"}));
    QCOMPARE(day.sessions[0].endTime, day.sessions[0].startTime.addingSeconds(10));
    QCOMPARE(day.durationByApp().value(QStringLiteral("Alpha")), 15.0);
    QCOMPARE(day.durationByApp().value(QStringLiteral("Beta")), 20.0);
    QCOMPARE(day.groupedByApp().value(QStringLiteral("Alpha")).size(), 2);
    QCOMPARE(day.totalDuration(), 35.0);
    QVERIFY(!m.currentSession());
    QVERIFY(!m.isTracking());
}

void AutoTrackingTest::sessionsAreIdentifiedByIdentifierAndGroupedByName() {
    Tracker t;
    t.desktop.bringToFront(QStringLiteral("Editor"), QStringLiteral("org.one.editor"));
    AutoTrackingManager& m = t.make();
    m.startTracking();
    t.switchTo(QStringLiteral("Editor"), QStringLiteral("org.other.editor"), 30);
    Clock::advance(12);
    m.stopTracking();

    const DailyAppUsage& day = m.dailyUsageData().first();
    QCOMPARE(day.sessions.size(), 2);
    QCOMPARE(day.sessions[1].bundleIdentifier, QStringLiteral("org.other.editor"));
    QCOMPARE(day.groupedByApp().size(), 1);
    QCOMPARE(day.durationByApp(), (QMap<QString, double>{{QStringLiteral("Editor"), 42.0}}));
}

void AutoTrackingTest::nameChangeInFrontKeepsTheFirstName() {
    Tracker t;
    t.desktop.bringToFront(QStringLiteral("Mail"), QStringLiteral("org.mail"));
    AutoTrackingManager& m = t.make();
    m.startTracking();
    t.switchTo(QStringLiteral("Mail (3 neu)"), QStringLiteral("org.mail"), 60);
    QCOMPARE(m.currentSession()->appName, QStringLiteral("Mail"));
    Clock::advance(60);
    m.stopTracking();
    QCOMPARE(m.dailyUsageData().first().sessions.size(), 1);
    QCOMPARE(m.dailyUsageData().first().sessions[0].appName, QStringLiteral("Mail"));
    QCOMPARE(m.dailyUsageData().first().totalDuration(), 120.0);
}

void AutoTrackingTest::applicationsWithoutIdentifierCountAsOne() {
    Tracker t;
    t.desktop.bringToFront(std::nullopt, std::nullopt);
    AutoTrackingManager& m = t.make();
    m.startTracking();
    QCOMPARE(m.currentSession()->appName, QStringLiteral("Unbekannte App"));
    QCOMPARE(m.currentSession()->bundleIdentifier, QStringLiteral("unknown"));
    Clock::advance(5);
    t.desktop.bringToFront(QStringLiteral("Named"), std::nullopt);
    m.updateCurrentSession();
    QVERIFY(m.dailyUsageData().isEmpty());
    QCOMPARE(m.currentSession()->appName, QStringLiteral("Unbekannte App"));
}

void AutoTrackingTest::nothingInFrontLetsTheSessionContinue() {
    Tracker t;
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    AutoTrackingManager& m = t.make();
    m.startTracking();
    const QUuid open = m.currentSession()->id;
    Clock::advance(30);
    t.desktop.nothingInFront();
    m.updateCurrentSession();
    QCOMPARE(m.currentSession()->id, open);
    QVERIFY(m.dailyUsageData().isEmpty());
}

void AutoTrackingTest::sessionAcrossMidnightBelongsToItsFirstDay() {
    Tracker t;
    Clock::setNow(berlin(2026, 3, 5, 23, 50));
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    AutoTrackingManager& m = t.make();
    m.startTracking();
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 20 * 60);

    QCOMPARE(m.dailyUsageData().size(), 1);
    QCOMPARE(m.dailyUsageData()[0].date, berlin(2026, 3, 5, 0, 0));
    QCOMPARE(m.dailyUsageData()[0].totalDuration(), 1200.0);

    // The next session started after midnight: a record of its own day.
    Clock::advance(60);
    m.stopTracking();
    QCOMPARE(m.dailyUsageData().size(), 2);
    QCOMPARE(m.dailyUsageData()[1].date, berlin(2026, 3, 6, 0, 0));
    QCOMPARE(appNames(m.dailyUsageData()[0].sessions), QStringList({"Alpha"}));
    QCOMPARE(appNames(m.dailyUsageData()[1].sessions), QStringList({"Beta"}));

    // Around a day of 23 hours (clocks go forward on 29 March).
    Clock::setNow(berlin(2026, 3, 29, 23, 30));
    m.startTracking();
    t.switchTo(QStringLiteral("Alpha"), QStringLiteral("org.alpha"), 60 * 60);
    Clock::advance(60);
    m.stopTracking();
    QCOMPARE(m.dailyUsageData().size(), 4);
    QCOMPARE(m.dailyUsageData()[2].date, berlin(2026, 3, 29, 0, 0));
    QCOMPARE(m.dailyUsageData()[2].totalDuration(), 3600.0);
    QCOMPARE(m.dailyUsageData()[3].date, berlin(2026, 3, 30, 0, 0));
    QCOMPARE(appNames(m.dailyUsageData()[3].sessions), QStringList({"Alpha"}));
}

void AutoTrackingTest::openSessionsCountUpToNow() {
    Tracker t;
    Clock::setNow(berlin(2026, 3, 5, 10, 0));
    const QByteArray json =
        R"([{"id":"0A1B2C3D-0000-4000-8000-000000000001","date":794358000,"sessions":[)"
        R"({"id":"0A1B2C3D-0000-4000-8000-000000000002","appName":"Alpha",)"
        R"("bundleIdentifier":"org.alpha","startTime":794390400}]}])";
    t.defaults->setData(dataKey, json);
    AutoTrackingManager& m = t.make();
    const DailyAppUsage& day = m.dailyUsageData().first();
    QCOMPARE(day.totalDuration(), 3600.0);
    Clock::advance(60);
    QCOMPARE(day.durationByApp().value(QStringLiteral("Alpha")), 3660.0);
    QCOMPARE(DailyAppUsage().totalDuration(), 0.0);
}

void AutoTrackingTest::stoppingWithoutSessionWritesOnlyTheSwitch() {
    Tracker t;
    t.desktop.nothingInFront();
    AutoTrackingManager& m = t.make();
    m.startTracking();
    QVERIFY(m.isTracking());
    QVERIFY(!m.currentSession());
    QCOMPARE(t.reopened().boolValue(enabledKey), true);
    QCOMPARE(t.storedData(), QByteArray("[]"));

    m.stopTracking();
    QVERIFY(!m.isTracking());
    QVERIFY(m.dailyUsageData().isEmpty());
    const UserDefaults stored = t.reopened();
    QCOMPARE(stored.kind(enabledKey), UserDefaults::Kind::Boolean);
    QCOMPARE(stored.boolValue(enabledKey), false);
    QCOMPARE(stored.data(dataKey), QByteArray("[]"));
}

void AutoTrackingTest::clearingWhileOnKeepsSwitchAndOpenSession() {
    Tracker t;
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    AutoTrackingManager& m = t.make();
    m.startTracking();
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 10);
    const QUuid open = m.currentSession()->id;
    QCOMPARE(m.dailyUsageData().size(), 1);

    m.clearAllData();
    QVERIFY(m.dailyUsageData().isEmpty());
    QVERIFY(m.isTracking());
    QCOMPARE(m.currentSession()->id, open);
    QCOMPARE(t.storedData(), QByteArray("[]"));
    QCOMPARE(t.reopened().boolValue(enabledKey), true);

    t.switchTo(QStringLiteral("Gamma"), QStringLiteral("org.gamma"), 10);
    QCOMPARE(m.dailyUsageData().size(), 1);
    QCOMPARE(appNames(m.dailyUsageData()[0].sessions), QStringList({"Beta"}));
}

void AutoTrackingTest::managerMadeWhileSwitchedOnTracksAtOnce() {
    Tracker t;
    t.defaults->setBool(enabledKey, true);
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    AutoTrackingManager& m = t.make();
    QVERIFY(m.isTracking());
    QVERIFY(m.currentSession());
    QCOMPARE(m.currentSession()->appName, QStringLiteral("Alpha"));
    QCOMPARE(m.currentSession()->startTime, Clock::now());
    QVERIFY(m.findChild<QTimer*>()->isActive());
    // Starting saved at once: the list, even though empty, is on disk.
    QCOMPARE(t.storedData(), QByteArray("[]"));

    // Off in the store: a new manager stays off and asks nothing.
    t.defaults->setBool(enabledKey, false);
    t.desktop.frontQuestions = 0;
    AutoTrackingManager& off = t.make();
    QVERIFY(!off.isTracking());
    QVERIFY(!off.currentSession());
    QVERIFY(!off.findChild<QTimer*>()->isActive());
    off.updateCurrentSession();
    QCOMPARE(t.desktop.frontQuestions, 0);
}

void AutoTrackingTest::discardedManagerDropsItsOpenSession() {
    Tracker t;
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    t.make().startTracking();
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 10);
    Clock::advance(100);

    AutoTrackingManager& next = t.make(); // the first one is gone with its Beta session
    QCOMPARE(next.dailyUsageData().size(), 1);
    QCOMPARE(appNames(next.dailyUsageData()[0].sessions), QStringList({"Alpha"}));
    QVERIFY(next.isTracking());
    QCOMPARE(next.currentSession()->appName, QStringLiteral("Beta"));
    QCOMPARE(next.currentSession()->startTime, Clock::now());
}

void AutoTrackingTest::ticksAreCheapWhileTheSameAppStaysInFront() {
    Tracker t;
    const QByteArray icon = QByteArrayLiteral("\x89PNG not really");
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"), icon);
    AutoTrackingManager& m = t.make();
    m.startTracking();
    QCOMPARE(m.currentSession()->iconData, icon);
    const QString file = t.folder() + QLatin1Char('/') + dataKey;
    t.defaults->synchronize();
    QVERIFY(QFile::remove(file));

    for (int i = 0; i < 5; ++i) {
        Clock::advance(1);
        m.updateCurrentSession();
    }
    QCOMPARE(t.desktop.iconQuestions, 1);
    QCOMPARE(t.desktop.frontQuestions, 6);
    t.defaults->synchronize();
    QVERIFY(!QFile::exists(file)); // nothing written while nothing changed

    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 1);
    QCOMPARE(t.desktop.iconQuestions, 2);
    t.defaults->synchronize();
    QVERIFY(QFile::exists(file));
}

void AutoTrackingTest::timerSamplesEverySecondWhileOn() {
    Tracker t;
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    AutoTrackingManager& m = t.make();
    auto* timer = m.findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    m.startTracking();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);

    t.desktop.bringToFront(QStringLiteral("Beta"), QStringLiteral("org.beta"));
    Clock::advance(1);
    QMetaObject::invokeMethod(timer, "timeout"); // one tick, without waiting for it
    QCOMPARE(m.currentSession()->appName, QStringLiteral("Beta"));
    QCOMPARE(m.dailyUsageData().size(), 1);

    m.stopTracking();
    QVERIFY(!timer->isActive());
}

void AutoTrackingTest::changedFollowsEveryChange() {
    Tracker t;
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    AutoTrackingManager& m = t.make();
    QSignalSpy spy(&m, &AutoTrackingManager::changed);
    m.startTracking();
    QCOMPARE(spy.count(), 1);
    m.updateCurrentSession();
    QCOMPARE(spy.count(), 1); // nothing changed
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 3);
    QCOMPARE(spy.count(), 2);
    m.clearAllData();
    QCOMPARE(spy.count(), 3);
    m.stopTracking();
    QCOMPARE(spy.count(), 4);
}

void AutoTrackingTest::storedDataIsReadBack_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("sessions");
    QTest::addColumn<bool>("hasEnd");
    QTest::addColumn<bool>("hasIcon");

    const QByteArray day = R"("id":"5C0B6A5E-7E1A-4C5B-9F0E-3D2A1B0C9D8E","date":794358000)";
    const QByteArray id = R"("id":"A3F1C2B4-1111-4222-8333-944455556666")";
    QTest::newRow("all keys") << R"([{)" + day + R"(,"sessions":[{)" + id +
                                     R"(,"appName":"Alpha","bundleIdentifier":"org.alpha",)"
                                     R"("startTime":794390400.25,"endTime":794390460,)"
                                     R"("iconData":"AAEC/w=="}]}])"
                              << 1 << true << true;
    QTest::newRow("optional keys absent")
        << R"([{)" + day + R"(,"sessions":[{)" + id +
               R"(,"appName":"Alpha","bundleIdentifier":"org.alpha","startTime":794390400.25}]}])"
        << 1 << false << false;
    QTest::newRow("optional keys null")
        << R"([{)" + day + R"(,"sessions":[{)" + id +
               R"(,"appName":"Alpha","bundleIdentifier":"org.alpha","startTime":794390400.25,)"
               R"("endTime":null,"iconData":null}]}])"
        << 1 << false << false;
    QTest::newRow("any order, unknown keys")
        << R"([{"sessions":[{"iconData":"AAEC/w==","extra":{"a":[1,2]},"endTime":794390460,)"
           R"("startTime":794390400.25,"bundleIdentifier":"org.alpha","appName":"Alpha",)" +
               id + R"(}],"note":"x",)" + day + R"(}])"
        << 1 << true << true;
    QTest::newRow("lower-case id, day without sessions")
        << QByteArray(R"([{"id":"5c0b6a5e-7e1a-4c5b-9f0e-3d2a1b0c9d8e","date":794358000,)"
                      R"("sessions":[]}])")
        << 0 << false << false;
}

void AutoTrackingTest::storedDataIsReadBack() {
    QFETCH(QByteArray, json);
    QFETCH(int, sessions);
    QFETCH(bool, hasEnd);
    QFETCH(bool, hasIcon);
    Tracker t;
    t.defaults->setData(dataKey, json);
    Console::Capture capture;
    AutoTrackingManager& m = t.make();
    QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join(u'\n')));
    QCOMPARE(m.dailyUsageData().size(), 1);
    const DailyAppUsage& record = m.dailyUsageData()[0];
    QCOMPARE(record.id, QUuid(QStringLiteral("5C0B6A5E-7E1A-4C5B-9F0E-3D2A1B0C9D8E")));
    QCOMPARE(record.date, Date(794358000));
    QCOMPARE(record.sessions.size(), sessions);
    if (sessions == 0) {
        return;
    }
    const AppUsageSession& session = record.sessions[0];
    QCOMPARE(session.id, QUuid(QStringLiteral("A3F1C2B4-1111-4222-8333-944455556666")));
    QCOMPARE(session.appName, QStringLiteral("Alpha"));
    QCOMPARE(session.bundleIdentifier, QStringLiteral("org.alpha"));
    QCOMPARE(session.startTime, Date(794390400.25));
    QCOMPARE(session.endTime.has_value(), hasEnd);
    if (hasEnd) {
        QCOMPARE(*session.endTime, Date(794390460));
    }
    QCOMPARE(session.iconData.has_value(), hasIcon);
    if (hasIcon) {
        QCOMPARE(*session.iconData, QByteArray("\x00\x01\x02\xff", 4));
    }
}

void AutoTrackingTest::unreadableStoredData_data() {
    QTest::addColumn<QByteArray>("json");
    const QByteArray good =
        R"({"id":"5C0B6A5E-7E1A-4C5B-9F0E-3D2A1B0C9D8E","date":794358000,"sessions":[]})";
    const QByteArray start = R"([)" + good +
                             R"(,{"id":"5C0B6A5E-7E1A-4C5B-9F0E-3D2A1B0C9D8F",)"
                             R"("date":794444400,"sessions":[{)";
    const QByteArray session = R"("id":"A3F1C2B4-1111-4222-8333-944455556666",)"
                               R"("appName":"Alpha","bundleIdentifier":"org.alpha",)";
    QTest::newRow("not JSON") << QByteArray("[{\"id\":");
    QTest::newRow("not an array") << good;
    QTest::newRow("missing appName")
        << start + R"("id":"A3F1C2B4-1111-4222-8333-944455556666","bundleIdentifier":"b",)"
                   R"("startTime":1}]}])";
    QTest::newRow("startTime as text") << start + session + R"("startTime":"1"}]}])";
    QTest::newRow("endTime as Boolean") << start + session + R"("startTime":1,"endTime":true}]}])";
    QTest::newRow("icon not Base64") << start + session + R"("startTime":1,"iconData":"@@@"}]}])";
    QTest::newRow("icon as number") << start + session + R"("startTime":1,"iconData":5}]}])";
    QTest::newRow("id not a UUID")
        << R"([{"id":"5C0B6A5E","date":794358000,"sessions":[]}])" + QByteArray();
    QTest::newRow("date missing")
        << R"([{"id":"5C0B6A5E-7E1A-4C5B-9F0E-3D2A1B0C9D8E","sessions":[]}])" + QByteArray();
    QTest::newRow("sessions null")
        << R"([{"id":"5C0B6A5E-7E1A-4C5B-9F0E-3D2A1B0C9D8E","date":1,"sessions":null}])" +
               QByteArray();
    QTest::newRow("session not an object") << start.chopped(1) + R"(7]}])";
    QTest::newRow("nested 30000 levels deep") << start + session + R"("startTime":1,"x":)" +
                                                     QByteArray(30000, '[') +
                                                     QByteArray(30000, ']') + "}]}]";
}

void AutoTrackingTest::unreadableStoredData() {
    QFETCH(QByteArray, json);
    Tracker t;
    t.defaults->setData(dataKey, json);
    Console::Capture capture;
    AutoTrackingManager& m = t.make();
    QVERIFY(m.dailyUsageData().isEmpty());
    QCOMPARE(capture.lines().size(), 1);
    QVERIFY2(capture.lines()[0].startsWith(
                 QStringLiteral("Fehler beim Laden der automatischen Tracking-Daten: ")),
             qPrintable(capture.lines()[0]));
    QVERIFY(capture.lines()[0].size() > 60); // followed by what was wrong
    QCOMPARE(t.storedData(), json);          // switched off: nothing replaced it yet
}

void AutoTrackingTest::savedDataRoundTripsCompactly() {
    Tracker t;
    Clock::setNow(Date(794390400.125));
    const QByteArray icon("\x89PNG\r\n\x1a\n\x00\x01", 10);
    t.desktop.bringToFront(QStringLiteral("Straße \"Eins\"\\\n"), QStringLiteral("org.eins"), icon);
    AutoTrackingManager& m = t.make();
    m.startTracking();
    t.switchTo(QStringLiteral("Zwei"), QStringLiteral("org.zwei"), 61.5);
    m.stopTracking();

    const QByteArray stored = t.storedData();
    QVERIFY(stored.contains(R"("appName":"Straße \"Eins\"\\\n")"));
    QVERIFY(!stored.contains('\n'));
    QVERIFY(!stored.contains(": ") && !stored.contains(", "));
    QVERIFY(stored.contains("\"iconData\":\"" + icon.toBase64() + '"'));
    QVERIFY(stored.contains("\"startTime\":794390400.125"));
    QVERIFY(stored.contains("\"endTime\":794390461.625"));
    QVERIFY(stored.contains("\"date\":794358000,")); // midnight in Berlin, a whole number
    QVERIFY(stored.contains(Json::uuidText(m.dailyUsageData()[0].id).toLatin1()));
    QCOMPARE(stored.count("iconData"), 1); // the second session had no icon: left out

    const QList<DailyAppUsage> saved = m.dailyUsageData(); // make() ends `m`
    AutoTrackingManager& reread = t.make();
    QCOMPARE(reread.dailyUsageData(), saved);
}

void AutoTrackingTest::unreadableValueIsKeptAsideBeforeReplacing() {
    Tracker t;
    const QByteArray broken = R"([{"id":"5C0B6A5E-7E1A-4C5B-9F0E-3D2A1B0C9D8E","date":"gestern"}])";
    t.defaults->setData(dataKey, broken);
    t.defaults->setBool(enabledKey, true);
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    FileNotices::instance().take();
    Console::Capture capture;
    AutoTrackingManager& m = t.make(); // starts at once, which saves

    QVERIFY(m.isTracking());
    const QStringList aside = t.setAsideFiles();
    QCOMPARE(aside.size(), 1);
    // The user is told where the old history is kept, under the name it got.
    QCOMPARE(FileNotices::instance().take(),
             (QList<FileNotices::Notice>{{t.folder() + QLatin1Char('/') + dataKey,
                                          t.folder() + QLatin1Char('/') + aside[0]}}));
    QVERIFY(QRegularExpression(QStringLiteral("^autoTrackingData\\.unreadable-\\d{8}-\\d{6}$"))
                .match(aside[0])
                .hasMatch());
    const QString path = t.folder() + QLatin1Char('/') + aside[0];
    QCOMPARE(TestHome::readFile(path), broken);
    QCOMPARE(capture.lines().size(), 2);
    QVERIFY(capture.lines()[0].startsWith(QStringLiteral("Fehler beim Laden")));
    QVERIFY(capture.lines()[1].contains(path));
    QCOMPARE(t.storedData(), QByteArray("[]"));

    // Once kept, later saves replace the value as usual; the store ignores the file.
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 5);
    QCOMPARE(t.setAsideFiles().size(), 1);
    QCOMPARE(capture.lines().size(), 2);
    QVERIFY(!t.reopened().keys().contains(aside[0]));
}

void AutoTrackingTest::unreadableValueStaysUntilASaveReplacesIt() {
    Tracker t;
    t.defaults->setString(dataKey, QStringLiteral("kein JSON"));
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    AutoTrackingManager& m = t.make();
    QVERIFY(t.setAsideFiles().isEmpty());
    QCOMPARE(t.reopened().string(dataKey), QStringLiteral("kein JSON"));

    m.clearAllData();
    QCOMPARE(t.setAsideFiles().size(), 1);
    QCOMPARE(TestHome::readFile(t.folder() + QLatin1Char('/') + t.setAsideFiles()[0]),
             QByteArray("kein JSON"));
    QCOMPARE(t.storedData(), QByteArray("[]"));

    // Where nothing can be kept, nothing is replaced.
    Tracker noFolder;
    noFolder.defaults = std::make_unique<UserDefaults>(QString());
    noFolder.defaults->setData(dataKey, QByteArray("{"));
    Console::Capture capture;
    AutoTrackingManager& kept = noFolder.make();
    kept.startTracking();
    QCOMPARE(noFolder.defaults->data(dataKey), QByteArray("{"));
    QVERIFY(capture.contains(QStringLiteral("stays unchanged")));
}

void AutoTrackingTest::defaultManagerWithoutDisplayTracksNothing() {
    TestHome home;
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    UserDefaults::standard().setBool(enabledKey, true);
    {
        AutoTrackingManager m;
        QVERIFY(m.isTracking());
        QVERIFY(!m.currentSession());
        m.updateCurrentSession();
        QVERIFY(!m.currentSession());
    }
    // A display that does not exist fails fast and is not asked again at once.
    auto provider = makeX11FrontmostApplicationProvider(":987");
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 100; ++i) {
        QVERIFY(!provider->frontmostApplication());
    }
    QVERIFY(clock.elapsed() < 1000);
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
    }
}

QTEST_GUILESS_MAIN(AutoTrackingTest)
#include "test_autotracking.moc"
