#pragma once

#include "platform/Date.h"
#include "store/Project.h"
#include "store/TimeTrackingStore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One bar of the week chart.
struct WeeklyDataPoint {
    QUuid id;
    QString day; // abbreviated weekday, de_DE ("Mo.")
    double hours = 0;
};

// One bar of the revenue chart.
struct MonthlyRevenueDataPoint {
    QUuid id;
    QString month; // abbreviated month, de_DE ("März")
    double revenue = 0;
};

// The dashboard's figures: plain functions of the projects, the running timers
// and `now`, with day and month windows in the local calendar. Nothing is
// cached and nothing rounded. Stored entries count with their span (end, or
// now, less start); timers with their elapsed time (pauses left out).
namespace DashboardFigures {

using ActiveEntries = QHash<QUuid, TimeTrackingStore::ActiveEntryState>;

// Entries and timers that started on today's calendar day; their end is not tested.
double todaysWorkTime(const QList<Project>& projects, const ActiveEntries& timers, Date now);
// Every entry and every timer.
double totalWorkTime(const QList<Project>& projects, const ActiveEntries& timers, Date now);
// The project's entries and the timers of its id.
double projectTotalTime(const Project& project, const ActiveEntries& timers, Date now);
// rate × the entries' spans / 3600; 0 without a rate. Timers and the entries'
// own rates do not count.
double projectEarnings(const Project& project, Date now);
// The earnings of every project that has a rate.
double totalEarnings(const QList<Project>& projects, Date now);
// Entries wholly inside the day of `day` (start from midnight, end before the
// next midnight) and timers started that day with all their time, in hours.
double hoursWorkedOnDay(const QList<Project>& projects, const ActiveEntries& timers, Date day,
                        Date now);
// The last seven days, six days ago first and today last.
QList<WeeklyDataPoint> weeklyData(const QList<Project>& projects, const ActiveEntries& timers,
                                  Date now);
// Entries and timers started from midnight six days ago on, with no upper bound.
double weeklyTotalTime(const QList<Project>& projects, const ActiveEntries& timers, Date now);
// Entries of projects with a rate wholly inside the month of `month`, in euros.
double revenueForMonth(const QList<Project>& projects, Date month, Date now);
// The last three months, two months ago first and this month last.
QList<MonthlyRevenueDataPoint> monthlyRevenueData(const QList<Project>& projects, Date now);

// de_DE currency, "0,00 €" when there is no text.
QString formatCurrency(double amount);
// Hours and minutes in the user's language, seconds dropped, "00:00" when
// there is no text.
QString formatDuration(double seconds);
// A value-axis label of the week chart: "45min" below an hour, else "2h" or
// "2h 15min"; every part cut off toward zero. Empty for a value that is not a number.
QString formatHoursForAxis(double hours);
// Today in the de_DE full date style ("Mittwoch, 5. März 2025").
QString formattedCurrentDate(Date now);
// A timer's start in the de_DE short time style ("14:07").
QString formattedStartTime(Date startTime);

// Every figure the screen shows, computed at one moment.
struct Summary {
    double todaysWorkTime = 0;
    double totalWorkTime = 0;
    double totalEarnings = 0;
    double weeklyTotalTime = 0;
    double currentMonthRevenue = 0;
    // Per project, in stored order; earnings only for projects with a rate.
    QList<double> projectTotalTimes;
    QList<std::optional<double>> projectEarnings;
    QList<WeeklyDataPoint> weeklyData;
    QList<MonthlyRevenueDataPoint> monthlyRevenueData;

    double averagePerDay() const { return weeklyTotalTime / 7; }
};

Summary summary(const QList<Project>& projects, const ActiveEntries& timers, Date now);

} // namespace DashboardFigures
