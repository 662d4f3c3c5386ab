// The stored history as the tracker keeps it over time: what is written after
// many changes is exactly a full encode, a new manager takes unchanged days
// without reading them again, and equal icons are held once.
#include "TrackerFixture.h"

#include "autotracking/UsageDataJson.h"
#include "platform/Calendar.h"
#include "platform/Formatting.h"

#include <QSet>
#include <QtTest>

namespace {

const QString dataKey = AutoTrackingManager::dataKey;
const QString enabledKey = AutoTrackingManager::enabledKey;

QByteArray fullEncode(const QList<DailyAppUsage>& days) {
    QByteArray json;
    QString error;
    UsageDataCodec fresh;
    return fresh.encode(days, &json, &error) ? json : QByteArray("encoding failed");
}

const QByteArray iconA = QByteArrayLiteral("\x89PNG icon of Alpha");
const QByteArray iconB = QByteArrayLiteral("\x89PNG icon of Beta");

// `count` days before `today`, each with sessions of Alpha and Beta, every
// session with its own copy of its icon (as a long run leaves them).
QList<DailyAppUsage> history(Date today, int count) {
    QList<DailyAppUsage> days;
    for (int d = count; d > 0; --d) {
        DailyAppUsage day;
        day.id = QUuid::createUuid();
        day.date = Calendar::addingDays(today, -d);
        for (int s = 0; s < 4; ++s) {
            AppUsageSession session;
            session.id = QUuid::createUuid();
            session.appName = s % 2 ? QStringLiteral("Beta") : QStringLiteral("Alpha");
            session.bundleIdentifier =
                s % 2 ? QStringLiteral("org.beta") : QStringLiteral("org.alpha");
            session.startTime = day.date.addingSeconds(9 * 3600 + s * 600.5);
            session.endTime = session.startTime.addingSeconds(600.5);
            const QByteArray& icon = s % 2 ? iconB : iconA;
            session.iconData = QByteArray(icon.constData(), icon.size());
            day.sessions.append(session);
        }
        days.append(day);
    }
    return days;
}

} // namespace

class UsageHistoryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Formatting::setTimeZone("Europe/Berlin"); }
    void cleanupTestCase() { Formatting::setTimeZone({}); }

    void switchesWriteWhatAFullEncodeWrites();
    void newManagerTakesUnchangedDaysWithoutDecoding();
    void equalIconsAreHeldOnce();
};

void UsageHistoryTest::switchesWriteWhatAFullEncodeWrites() {
    Tracker t;
    Clock::setNow(berlin(2026, 3, 5, 23, 50));
    t.defaults->setData(dataKey, fullEncode(history(Calendar::startOfDay(Clock::now()), 3)));
    t.defaults->setBool(enabledKey, true);
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"), iconA);
    t.make();
    const auto written = [&t] { return t.storedData(); };
    const auto expected = [&t] { return fullEncode(t.manager->dailyUsageData()); };
    QCOMPARE(written(), expected());

    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 30, iconB);
    QCOMPARE(written(), expected());
    t.switchTo(QStringLiteral("Gamma \"3\""), QStringLiteral("org.gamma"), 40.25);
    QCOMPARE(written(), expected());
    // Past midnight: the open session stays with its day, the next one opens a new day.
    t.switchTo(QStringLiteral("Alpha"), QStringLiteral("org.alpha"), 9 * 60, iconA);
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 120, iconB);
    QCOMPARE(t.manager->dailyUsageData().size(), 5);
    QCOMPARE(written(), expected());

    t.manager->stopTracking();
    QCOMPARE(written(), expected());
    t.manager->startTracking();
    t.switchTo(QStringLiteral("Alpha"), QStringLiteral("org.alpha"), 5, iconA);
    QCOMPARE(written(), expected());

    // A new manager over what the last one wrote, and its changes.
    t.make();
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 7, iconB);
    QCOMPARE(written(), expected());

    // A value changed from outside with the same days and sessions, one name differs.
    QList<DailyAppUsage> edited = t.manager->dailyUsageData();
    edited[1].sessions[0].appName = QStringLiteral("Umbenannt");
    t.defaults->setData(dataKey, fullEncode(edited));
    t.make();
    QCOMPARE(t.manager->dailyUsageData()[1].sessions[0].appName, QStringLiteral("Umbenannt"));
    QCOMPARE(written(), fullEncode(edited)); // switched on: written back at once
    t.switchTo(QStringLiteral("Alpha"), QStringLiteral("org.alpha"), 3, iconA);
    QCOMPARE(written(), expected());

    t.manager->clearAllData();
    QCOMPARE(written(), QByteArray("[]"));
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 11, iconB);
    QCOMPARE(written(), expected());
    QCOMPARE(t.manager->dailyUsageData().size(), 1);
}

void UsageHistoryTest::newManagerTakesUnchangedDaysWithoutDecoding() {
    Tracker t;
    Clock::setNow(berlin(2026, 3, 5, 10, 0));
    t.defaults->setData(dataKey, fullEncode(history(Calendar::startOfDay(Clock::now()), 2)));
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"), iconA);
    t.make().startTracking();
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 30, iconB);
    const QList<DailyAppUsage> before = t.manager->dailyUsageData();

    // The section shown again: the same days, in the same memory.
    const AutoTrackingManager& again = t.make();
    QCOMPARE(again.dailyUsageData(), before);
    for (qsizetype d = 0; d < before.size(); ++d) {
        QCOMPARE(again.dailyUsageData()[d].sessions.constData(), before[d].sessions.constData());
    }

    // Changed behind its back: read anew.
    QList<DailyAppUsage> edited = before;
    edited[0].sessions.removeLast();
    t.defaults->setData(dataKey, fullEncode(edited));
    const AutoTrackingManager& changed = t.make();
    QCOMPARE(changed.dailyUsageData()[0].sessions.size(), 3);
    QCOMPARE(changed.dailyUsageData()[1], before[1]);
    QVERIFY(changed.dailyUsageData()[1].sessions.constData() != before[1].sessions.constData());

    // A restart opens the store anew: read from the file.
    const QList<DailyAppUsage> current = changed.dailyUsageData();
    t.manager.reset();
    t.defaults->synchronize();
    t.defaults = std::make_unique<UserDefaults>(t.folder());
    const AutoTrackingManager& restarted = t.make();
    QCOMPARE(restarted.dailyUsageData(), current);
    QVERIFY(restarted.dailyUsageData()[0].sessions.constData() != current[0].sessions.constData());
}

void UsageHistoryTest::equalIconsAreHeldOnce() {
    Tracker t;
    Clock::setNow(berlin(2026, 3, 5, 10, 0));
    t.defaults->setData(dataKey, fullEncode(history(Calendar::startOfDay(Clock::now()), 5)));
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"),
                           QByteArray(iconA.constData(), iconA.size()));
    t.make().startTracking();

    QSet<const char*> buffers;
    int sessions = 0;
    for (const DailyAppUsage& day : t.manager->dailyUsageData()) {
        for (const AppUsageSession& session : day.sessions) {
            QVERIFY(session.iconData);
            buffers.insert(session.iconData->constData());
            ++sessions;
        }
    }
    QCOMPARE(sessions, 20);
    QCOMPARE(buffers.size(), 2);
    // An icon taken from the desktop joins the buffer of equal bytes.
    QCOMPARE(*t.manager->currentSession()->iconData, iconA);
    QVERIFY(buffers.contains(t.manager->currentSession()->iconData->constData()));
}

QTEST_GUILESS_MAIN(UsageHistoryTest)
#include "test_autotracking_history.moc"
