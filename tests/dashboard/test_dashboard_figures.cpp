#include "FigureData.h"

#include "dashboard/DashboardFigures.h"
#include "platform/Formatting.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace DashboardFigures;

namespace {

// Wednesday, 4 March 2026, noon in Berlin.
QDateTime at(int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}
const QDateTime noon = at(3, 4, 12);
const QDateTime none; // no end: still open

Date dateOf(const QDateTime& time) {
    return Date::fromDateTime(time);
}

QList<double> hoursOf(const QList<WeeklyDataPoint>& points) {
    QList<double> hours;
    for (const auto& point : points) {
        hours.append(point.hours);
    }
    return hours;
}

QList<double> revenueOf(const QList<MonthlyRevenueDataPoint>& points) {
    QList<double> revenue;
    for (const auto& point : points) {
        revenue.append(point.revenue);
    }
    return revenue;
}

bool near(double a, double b) {
    return std::fabs(a - b) < 1e-9 * std::max(1.0, std::fabs(b));
}

bool near(const QList<double>& a, const QList<double>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!near(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

class DashboardFiguresTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        Formatting::setTimeZone("Europe/Berlin");
        Formatting::setUserLocale("de_DE");
    }
    void cleanupTestCase() { Formatting::setUserLocale({}); }

    void timeFiguresCountByTheirOwnRules_data();
    void timeFiguresCountByTheirOwnRules();
    void moneyFiguresUseTheProjectsRate_data();
    void moneyFiguresUseTheProjectsRate();
    void emptyStoreHasZerosAndLabels();
    void averageIsTheWeekOverSeven();
    void daysAndWeekAcrossDaylightSavingChanges_data();
    void daysAndWeekAcrossDaylightSavingChanges();
    void weekLabelsAcrossTheChangeToSummerTime();
    void axisTexts_data();
    void axisTexts();
    void texts();
};

// One record at a time against noon on Wednesday 4 March; the bars run from
// Thursday 26 February to today.
void DashboardFiguresTest::timeFiguresCountByTheirOwnRules_data() {
    QTest::addColumn<QString>("kind"); // entry, timer, orphan timer (its project is gone)
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");        // entries; invalid: open
    QTest::addColumn<double>("pauses");        // timers: completed pauses
    QTest::addColumn<double>("pausedMinutes"); // timers: pause in progress, 0: running
    QTest::addColumn<double>("today");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("week");
    QTest::addColumn<double>("project");
    QTest::addColumn<QList<double>>("bars");

    QTest::newRow("entry today") << "entry" << at(3, 4, 9) << at(3, 4, 10) << 0.0 << 0.0 << 3600.0
                                 << 3600.0 << 3600.0 << 3600.0
                                 << QList<double>{0, 0, 0, 0, 0, 0, 1};
    QTest::newRow("across midnight: in no bar, not today")
        << "entry" << at(3, 3, 23) << at(3, 4, 1) << 0.0 << 0.0 << 0.0 << 7200.0 << 7200.0 << 7200.0
        << QList<double>{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("ends exactly at midnight: in no bar")
        << "entry" << at(3, 3, 22) << at(3, 4, 0) << 0.0 << 0.0 << 0.0 << 7200.0 << 7200.0 << 7200.0
        << QList<double>{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("starts exactly at midnight")
        << "entry" << at(3, 4, 0) << at(3, 4, 1) << 0.0 << 0.0 << 3600.0 << 3600.0 << 3600.0
        << 3600.0 << QList<double>{0, 0, 0, 0, 0, 0, 1};
    QTest::newRow("open entry runs to now")
        << "entry" << at(3, 4, 11) << none << 0.0 << 0.0 << 3600.0 << 3600.0 << 3600.0 << 3600.0
        << QList<double>{0, 0, 0, 0, 0, 0, 1};
    QTest::newRow("end before start is not clamped")
        << "entry" << at(3, 4, 10) << at(3, 4, 9) << 0.0 << 0.0 << -3600.0 << -3600.0 << -3600.0
        << -3600.0 << QList<double>{0, 0, 0, 0, 0, 0, -1};
    QTest::newRow("first day of the week")
        << "entry" << at(2, 26, 0) << at(2, 26, 1) << 0.0 << 0.0 << 0.0 << 3600.0 << 3600.0
        << 3600.0 << QList<double>{1, 0, 0, 0, 0, 0, 0};
    QTest::newRow("a minute before the week")
        << "entry" << at(2, 25, 23, 59) << at(2, 26, 0, 59) << 0.0 << 0.0 << 0.0 << 3600.0 << 0.0
        << 3600.0 << QList<double>{0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("timer started yesterday: yesterday's bar with all its time")
        << "timer" << at(3, 3, 23) << none << 0.0 << 0.0 << 0.0 << 13 * 3600.0 << 13 * 3600.0
        << 13 * 3600.0 << QList<double>{0, 0, 0, 0, 0, 13, 0};
    // Started an hour ago, a finished pause of 10 minutes, paused 5 minutes ago.
    QTest::newRow("paused timer: less both pauses")
        << "timer" << at(3, 4, 11) << none << 600.0 << 5.0 << 2700.0 << 2700.0 << 2700.0 << 2700.0
        << QList<double>{0, 0, 0, 0, 0, 0, 0.75};
    QTest::newRow("timer of a deleted project: in no project")
        << "orphan timer" << at(3, 4, 11) << none << 0.0 << 0.0 << 3600.0 << 3600.0 << 3600.0 << 0.0
        << QList<double>{0, 0, 0, 0, 0, 0, 1};
}

void DashboardFiguresTest::timeFiguresCountByTheirOwnRules() {
    QFETCH(QString, kind);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(double, pauses);
    QFETCH(double, pausedMinutes);
    const Date now = dateOf(noon);

    FigureData data;
    const int project = data.addProject(QStringLiteral("Website"), 80);
    data.addProject(QStringLiteral("Andere"));
    if (kind == QLatin1String("entry")) {
        data.addEntry(project, dateOf(start),
                      end.isValid() ? std::optional<Date>(dateOf(end)) : std::nullopt);
    } else {
        const QUuid owner =
            kind == QLatin1String("timer") ? data.projects[project].id : QUuid::createUuid();
        data.addTimer(owner, dateOf(start), pauses,
                      pausedMinutes > 0
                          ? std::optional<Date>(now.addingSeconds(-60 * pausedMinutes))
                          : std::nullopt);
    }

    QTEST(todaysWorkTime(data.projects, data.timers, now), "today");
    QTEST(totalWorkTime(data.projects, data.timers, now), "total");
    QTEST(weeklyTotalTime(data.projects, data.timers, now), "week");
    QTEST(projectTotalTime(data.projects[project], data.timers, now), "project");
    QCOMPARE(projectTotalTime(data.projects[1], data.timers, now), 0.0);
    QFETCH(QList<double>, bars);
    QCOMPARE(hoursOf(weeklyData(data.projects, data.timers, now)), bars);
    // The screen's summary is made of the same figures.
    const Summary all = summary(data.projects, data.timers, now);
    QTEST(all.todaysWorkTime, "today");
    QTEST(all.weeklyTotalTime, "week");
    QTEST(all.projectTotalTimes.first(), "project");
}

void DashboardFiguresTest::moneyFiguresUseTheProjectsRate_data() {
    QTest::addColumn<double>("rate");    // < 0: the project has no rate
    QTest::addColumn<double>("ownRate"); // < 0: the entry has none
    QTest::addColumn<bool>("timer");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<double>("earnings");
    QTest::addColumn<QList<double>>("revenue"); // January, February, March

    QTest::newRow("two hours at 60") << 60.0 << -1.0 << false << at(3, 2, 9) << at(3, 2, 11)
                                     << 120.0 << QList<double>{0, 0, 120};
    QTest::newRow("the entry's own rate is not used")
        << 60.0 << 100.0 << false << at(3, 2, 9) << at(3, 2, 11) << 120.0
        << QList<double>{0, 0, 120};
    QTest::newRow("no rate: time only")
        << -1.0 << 100.0 << false << at(3, 2, 9) << at(3, 2, 11) << 0.0 << QList<double>{0, 0, 0};
    QTest::newRow("rate zero") << 0.0 << -1.0 << false << at(3, 2, 9) << at(3, 2, 11) << 0.0
                               << QList<double>{0, 0, 0};
    QTest::newRow("earlier month") << 50.0 << -1.0 << false << at(1, 15, 9) << at(1, 15, 10) << 50.0
                                   << QList<double>{50, 0, 0};
    QTest::newRow("across the month's end: in neither month")
        << 60.0 << -1.0 << false << at(2, 28, 23) << at(3, 1, 1) << 120.0 << QList<double>{0, 0, 0};
    QTest::newRow("from the month's first midnight")
        << 60.0 << -1.0 << false << at(3, 1, 0) << at(3, 1, 1) << 60.0 << QList<double>{0, 0, 60};
    QTest::newRow("ends at the next month's midnight: in neither")
        << 60.0 << -1.0 << false << at(2, 28, 23) << at(3, 1, 0) << 60.0 << QList<double>{0, 0, 0};
    QTest::newRow("running timer earns nothing")
        << 60.0 << -1.0 << true << at(3, 4, 10) << none << 0.0 << QList<double>{0, 0, 0};
}

void DashboardFiguresTest::moneyFiguresUseTheProjectsRate() {
    QFETCH(double, rate);
    QFETCH(double, ownRate);
    QFETCH(bool, timer);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(double, earnings);
    QFETCH(QList<double>, revenue);
    const Date now = dateOf(noon);

    FigureData data;
    const int project = data.addProject(QStringLiteral("Website"),
                                        rate < 0 ? std::nullopt : std::optional<double>(rate));
    if (timer) {
        data.addTimer(data.projects[project].id, dateOf(start));
    } else {
        data.addEntry(project, dateOf(start), dateOf(end),
                      ownRate < 0 ? std::nullopt : std::optional<double>(ownRate));
    }

    QVERIFY(near(totalEarnings(data.projects, now), earnings));
    QVERIFY(near(projectEarnings(data.projects[project], now), earnings));
    QVERIFY2(near(revenueOf(monthlyRevenueData(data.projects, now)), revenue),
             qPrintable(QString::number(revenueOf(monthlyRevenueData(data.projects, now)).last())));
    QVERIFY(near(revenueForMonth(data.projects, now, now), revenue.last()));
    const Summary all = summary(data.projects, data.timers, now);
    QCOMPARE(all.projectEarnings.first().has_value(), rate >= 0);
    QVERIFY(near(all.currentMonthRevenue, revenue.last()));
}

void DashboardFiguresTest::emptyStoreHasZerosAndLabels() {
    const Date now = dateOf(noon);
    FigureData data;
    data.addProject(QStringLiteral("Standardprojekt"));
    const Summary all = summary(data.projects, data.timers, now);
    QCOMPARE(all.todaysWorkTime, 0.0);
    QCOMPARE(all.totalWorkTime, 0.0);
    QCOMPARE(all.weeklyTotalTime, 0.0);
    QCOMPARE(all.totalEarnings, 0.0);
    QCOMPARE(all.currentMonthRevenue, 0.0);
    QCOMPARE(all.projectTotalTimes, QList<double>{0.0});
    QVERIFY(!all.projectEarnings.first());

    QStringList days;
    for (const auto& point : all.weeklyData) {
        QCOMPARE(point.hours, 0.0);
        days << point.day;
    }
    QCOMPARE(days, QStringList({"Do.", "Fr.", "Sa.", "So.", "Mo.", "Di.", "Mi."}));
    QStringList months;
    for (const auto& point : all.monthlyRevenueData) {
        QCOMPARE(point.revenue, 0.0);
        months << point.month;
    }
    QCOMPARE(months, QStringList({"Jan.", "Feb.", "März"}));

    // Points are made anew, each with an id of its own.
    const auto again = weeklyData(data.projects, data.timers, now);
    QSet<QUuid> ids;
    for (const auto& point : all.weeklyData + again) {
        ids.insert(point.id);
    }
    QCOMPARE(ids.size(), 14);
    QVERIFY(!all.monthlyRevenueData.first().id.isNull());
}

void DashboardFiguresTest::averageIsTheWeekOverSeven() {
    FigureData data;
    const int project = data.addProject(QStringLiteral("Website"));
    data.addEntry(project, dateOf(at(3, 2, 8)), dateOf(at(3, 2, 15)));
    const Summary all = summary(data.projects, data.timers, dateOf(noon));
    QCOMPARE(all.averagePerDay(), 3600.0);
    QCOMPARE(formatDuration(all.averagePerDay()), QStringLiteral("1 Std., 0 Min."));
    QCOMPARE(formatDuration(all.weeklyTotalTime), QStringLiteral("7 Std., 0 Min."));
}

// Spring: Sunday 29 March 2026 has 23 hours; autumn: Sunday 25 October has 25.
// Counting days as 86,400 seconds gets every row wrong.
void DashboardFiguresTest::daysAndWeekAcrossDaylightSavingChanges_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<double>("hours"); // on `day`
    QTest::addColumn<double>("week");  // seconds in the week of `now`

    QTest::newRow("23-hour day holds an entry to 23:30")
        << at(3, 31, 12) << at(3, 29, 0) << at(3, 29, 23, 30) << QDate(2026, 3, 29) << 22.5
        << 22.5 * 3600;
    QTest::newRow("23-hour day ends at local midnight")
        << at(3, 31, 12) << at(3, 29, 23, 30) << at(3, 30, 0, 30) << QDate(2026, 3, 29) << 0.0
        << 3600.0;
    QTest::newRow("25-hour day holds an entry to 23:59")
        << at(10, 27, 12) << at(10, 25, 0) << at(10, 25, 23, 59) << QDate(2026, 10, 25)
        << 24 + 59 / 60.0 << (24 + 59 / 60.0) * 3600;
    QTest::newRow("25-hour day ends at local midnight")
        << at(10, 27, 12) << at(10, 25, 23, 30) << at(10, 26, 0, 30) << QDate(2026, 10, 25) << 0.0
        << 3600.0;
    QTest::newRow("week after spring starts at local midnight")
        << at(4, 1, 12) << at(3, 26, 0) << at(3, 26, 0, 15) << QDate(2026, 3, 26) << 0.25 << 900.0;
    QTest::newRow("week after spring: the evening before is out")
        << at(4, 1, 12) << at(3, 25, 23, 30) << at(3, 25, 23, 45) << QDate(2026, 3, 25) << 0.25
        << 0.0;
    QTest::newRow("week after autumn starts at local midnight")
        << at(10, 28, 12) << at(10, 22, 0, 30) << at(10, 22, 0, 45) << QDate(2026, 10, 22) << 0.25
        << 900.0;
}

void DashboardFiguresTest::daysAndWeekAcrossDaylightSavingChanges() {
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QDate, day);
    QFETCH(double, hours);
    QFETCH(double, week);
    FigureData data;
    const int project = data.addProject(QStringLiteral("Website"));
    data.addEntry(project, dateOf(start), dateOf(end));
    const Date asked = dateOf(QDateTime(day, QTime(12, 0)));
    QVERIFY(near(hoursWorkedOnDay(data.projects, data.timers, asked, dateOf(now)), hours));
    QVERIFY(near(weeklyTotalTime(data.projects, data.timers, dateOf(now)), week));
}

void DashboardFiguresTest::weekLabelsAcrossTheChangeToSummerTime() {
    // Half an hour after midnight on the Monday after the change: yesterday
    // is Sunday, not Saturday.
    FigureData data;
    const int project = data.addProject(QStringLiteral("Website"));
    data.addEntry(project, dateOf(at(3, 29, 10)), dateOf(at(3, 29, 12)));
    const auto points = weeklyData(data.projects, data.timers, dateOf(at(3, 30, 0, 30)));
    QStringList days;
    for (const auto& point : points) {
        days << point.day;
    }
    QCOMPARE(days, QStringList({"Di.", "Mi.", "Do.", "Fr.", "Sa.", "So.", "Mo."}));
    QCOMPARE(hoursOf(points), QList<double>({0, 0, 0, 0, 0, 2, 0}));
    // On the 31st, a month back is the end of February.
    QStringList months;
    for (const auto& point : monthlyRevenueData(data.projects, dateOf(at(3, 31, 12)))) {
        months << point.month;
    }
    QCOMPARE(months, QStringList({"Jan.", "Feb.", "März"}));
}

void DashboardFiguresTest::axisTexts_data() {
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0min";
    QTest::newRow("half") << 0.5 << "30min";
    QTest::newRow("just below an hour") << 0.999 << "59min";
    QTest::newRow("an hour") << 1.0 << "1h";
    QTest::newRow("just above an hour") << 1.01 << "1h";
    QTest::newRow("one and a half") << 1.5 << "1h 30min";
    QTest::newRow("quarters") << 2.75 << "2h 45min";
    QTest::newRow("negative below an hour") << -0.5 << "-30min";
    QTest::newRow("long week") << 25.0 << "25h";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
}

void DashboardFiguresTest::axisTexts() {
    QFETCH(double, hours);
    QTEST(formatHoursForAxis(hours), "text");
}

void DashboardFiguresTest::texts() {
    const QString nbsp(QChar(0x00A0));
    QCOMPARE(formatCurrency(1234.5), QStringLiteral("1.234,50") + nbsp + QStringLiteral("€"));
    QCOMPARE(formatCurrency(std::nan("")), QStringLiteral("0,00 €"));
    QCOMPARE(formatDuration(3900), QStringLiteral("1 Std., 5 Min."));
    QCOMPARE(formatDuration(59), QStringLiteral("0 Std., 0 Min."));
    QCOMPARE(formatDuration(std::nan("")), QStringLiteral("00:00"));
    QCOMPARE(formattedCurrentDate(dateOf(noon)), QStringLiteral("Mittwoch, 4. März 2026"));
    QCOMPARE(formattedStartTime(dateOf(at(3, 4, 9, 5))), QStringLiteral("09:05"));
}

QTEST_GUILESS_MAIN(DashboardFiguresTest)
#include "test_dashboard_figures.moc"
