#include "dashboard/DashboardFigures.h"

#include "platform/Calendar.h"
#include "platform/Formatting.h"
#include "platform/ReusableFormatters.h"

#include <algorithm>
#include <cmath>

namespace DashboardFigures {

namespace {

// A half-open window of local time [start, end).
struct Window {
    Date start;
    Date end;

    bool contains(Date date) const { return start <= date && date < end; }
};

// The calendar day of `date`. The next day's start is asked of the calendar
// again, so a day of 23 or 25 hours has its real length.
Window dayOf(Date date) {
    const Date start = Calendar::startOfDay(date);
    return {start, Calendar::startOfDay(Calendar::addingDays(start, 1))};
}

Window monthOf(Date date) {
    const Date start = Calendar::startOfMonth(date);
    return {start, Calendar::startOfMonth(Calendar::addingMonths(start, 1))};
}

double spanSum(const Project& project, Date now) {
    double total = 0;
    for (const TimeEntry& entry : project.entries) {
        total += entry.span(now);
    }
    return total;
}

// The elapsed times of the timers whose entry belongs to `project`.
double timersOf(const Project& project, const ActiveEntries& timers, Date now) {
    double total = 0;
    for (const auto& timer : timers) {
        if (timer.entry.projectId && *timer.entry.projectId == project.id) {
            total += timer.currentDuration(now);
        }
    }
    return total;
}

// Several windows in one pass over the entries of the projects that `counts`:
// an entry adds `value(project, span)` to every window it lies wholly inside
// (start from the window's start on, end before its end; one that ends before
// it starts may lie in several). Most entries are older than every window and
// are passed over at the first test.
template <typename Counts, typename Value>
QList<double> entriesWhollyInside(const QList<Project>& projects, const QList<Window>& windows,
                                  Date now, Counts counts, Value value) {
    QList<double> totals(windows.size(), 0.0);
    if (windows.isEmpty()) {
        return totals;
    }
    Date earliest = windows.first().start;
    for (const Window& window : windows) {
        earliest = std::min(earliest, window.start);
    }
    for (const Project& project : projects) {
        if (!counts(project)) {
            continue;
        }
        for (const TimeEntry& entry : project.entries) {
            if (entry.startTime < earliest) {
                continue;
            }
            const Date end = entry.endTime.value_or(now);
            for (qsizetype i = 0; i < windows.size(); ++i) {
                if (entry.startTime >= windows[i].start && end < windows[i].end) {
                    totals[i] += value(project, entry.span(now));
                }
            }
        }
    }
    return totals;
}

// Seconds per window: entries wholly inside it, timers started in it.
QList<double> timeWhollyInside(const QList<Project>& projects, const ActiveEntries& timers,
                               const QList<Window>& windows, Date now) {
    QList<double> totals = entriesWhollyInside(
        projects, windows, now, [](const Project&) { return true; },
        [](const Project&, double span) { return span; });
    for (const auto& timer : timers) {
        for (qsizetype i = 0; i < windows.size(); ++i) {
            if (windows[i].contains(timer.entry.startTime)) {
                totals[i] += timer.currentDuration(now);
            }
        }
    }
    return totals;
}

// Euros per window from the entries of projects with a rate; timers earn nothing.
QList<double> revenueWhollyInside(const QList<Project>& projects, const QList<Window>& windows,
                                  Date now) {
    return entriesWhollyInside(
        projects, windows, now,
        [](const Project& project) { return project.hourlyRate.has_value(); },
        [](const Project& project, double span) { return *project.hourlyRate * span / 3600.0; });
}

// Stored entries whose start passes `counts`, plus timers whose start does.
template <typename Test>
double timeStartedWhere(const QList<Project>& projects, const ActiveEntries& timers, Date now,
                        Test counts) {
    double total = 0;
    for (const Project& project : projects) {
        for (const TimeEntry& entry : project.entries) {
            if (counts(entry.startTime)) {
                total += entry.span(now);
            }
        }
    }
    for (const auto& timer : timers) {
        if (counts(timer.entry.startTime)) {
            total += timer.currentDuration(now);
        }
    }
    return total;
}

} // namespace

double todaysWorkTime(const QList<Project>& projects, const ActiveEntries& timers, Date now) {
    const Window today = dayOf(now);
    return timeStartedWhere(projects, timers, now,
                            [&](Date start) { return today.contains(start); });
}

double totalWorkTime(const QList<Project>& projects, const ActiveEntries& timers, Date now) {
    return timeStartedWhere(projects, timers, now, [](Date) { return true; });
}

double projectTotalTime(const Project& project, const ActiveEntries& timers, Date now) {
    return spanSum(project, now) + timersOf(project, timers, now);
}

double projectEarnings(const Project& project, Date now) {
    if (!project.hourlyRate) {
        return 0;
    }
    return *project.hourlyRate * spanSum(project, now) / 3600.0;
}

double totalEarnings(const QList<Project>& projects, Date now) {
    double total = 0;
    for (const Project& project : projects) {
        if (project.hourlyRate) {
            total += *project.hourlyRate * (spanSum(project, now) / 3600.0);
        }
    }
    return total;
}

double hoursWorkedOnDay(const QList<Project>& projects, const ActiveEntries& timers, Date day,
                        Date now) {
    return timeWhollyInside(projects, timers, {dayOf(day)}, now).first() / 3600.0;
}

QList<WeeklyDataPoint> weeklyData(const QList<Project>& projects, const ActiveEntries& timers,
                                  Date now) {
    // Oldest first: six days ago, ..., today.
    QList<Date> dates;
    QList<Window> days;
    for (int i = -6; i <= 0; ++i) {
        dates.append(Calendar::addingDays(now, i));
        days.append(dayOf(dates.last()));
    }
    const QList<double> seconds = timeWhollyInside(projects, timers, days, now);
    const Formatting::PatternFormatter weekday(QStringLiteral("E"));
    QList<WeeklyDataPoint> points;
    points.reserve(days.size());
    for (qsizetype i = 0; i < days.size(); ++i) {
        points.append({QUuid::createUuid(), weekday.format(dates[i]), seconds[i] / 3600.0});
    }
    return points;
}

double weeklyTotalTime(const QList<Project>& projects, const ActiveEntries& timers, Date now) {
    const Date weekStart =
        Calendar::startOfDay(Calendar::addingDays(Calendar::startOfDay(now), -6));
    return timeStartedWhere(projects, timers, now, [&](Date start) { return start >= weekStart; });
}

double revenueForMonth(const QList<Project>& projects, Date month, Date now) {
    return revenueWhollyInside(projects, {monthOf(month)}, now).first();
}

QList<MonthlyRevenueDataPoint> monthlyRevenueData(const QList<Project>& projects, Date now) {
    // Oldest first: two months ago, last month, this month.
    QList<Date> dates;
    QList<Window> months;
    for (int i = -2; i <= 0; ++i) {
        dates.append(Calendar::addingMonths(now, i));
        months.append(monthOf(dates.last()));
    }
    const QList<double> revenue = revenueWhollyInside(projects, months, now);
    const Formatting::PatternFormatter monthName(QStringLiteral("MMM"));
    QList<MonthlyRevenueDataPoint> points;
    points.reserve(months.size());
    for (qsizetype i = 0; i < months.size(); ++i) {
        points.append({QUuid::createUuid(), monthName.format(dates[i]), revenue[i]});
    }
    return points;
}

QString formatCurrency(double amount) {
    return Formatting::currency(amount);
}

QString formatDuration(double seconds) {
    return Formatting::durationInUnits(seconds, Formatting::Units::HoursMinutes,
                                       Formatting::UnitsStyle::Abbreviated, true)
        .value_or(QStringLiteral("00:00"));
}

QString formatHoursForAxis(double hours) {
    // Beyond this the whole hours no longer fit the integer they are cut to.
    if (!std::isfinite(hours) || std::fabs(hours) >= 9.0e15) {
        return {};
    }
    if (hours < 1) {
        return QStringLiteral("%1min").arg(qint64(std::trunc(hours * 60)));
    }
    const double whole = std::trunc(hours);
    const qint64 minutes = qint64(std::trunc((hours - whole) * 60));
    if (minutes < 1) {
        return QStringLiteral("%1h").arg(qint64(whole));
    }
    return QStringLiteral("%1h %2min").arg(qint64(whole)).arg(minutes);
}

QString formattedCurrentDate(Date now) {
    return Formatting::dateInStyle(now, Formatting::Style::Full);
}

QString formattedStartTime(Date startTime) {
    return Formatting::timeInStyle(startTime, Formatting::Style::Short);
}

Summary summary(const QList<Project>& projects, const ActiveEntries& timers, Date now) {
    Summary result;
    result.todaysWorkTime = todaysWorkTime(projects, timers, now);
    result.totalWorkTime = totalWorkTime(projects, timers, now);
    result.weeklyTotalTime = weeklyTotalTime(projects, timers, now);
    // One pass per project gives its time, its earnings and their total.
    result.projectTotalTimes.reserve(projects.size());
    result.projectEarnings.reserve(projects.size());
    for (const Project& project : projects) {
        const double spans = spanSum(project, now);
        result.projectTotalTimes.append(spans + timersOf(project, timers, now));
        if (project.hourlyRate) {
            result.projectEarnings.append(*project.hourlyRate * spans / 3600.0);
            result.totalEarnings += *project.hourlyRate * (spans / 3600.0);
        } else {
            result.projectEarnings.append(std::nullopt);
        }
    }
    result.weeklyData = weeklyData(projects, timers, now);
    result.monthlyRevenueData = monthlyRevenueData(projects, now);
    // The last month of the chart is the month of now.
    result.currentMonthRevenue = result.monthlyRevenueData.last().revenue;
    return result;
}

} // namespace DashboardFigures
