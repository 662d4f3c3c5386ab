#include "dashboard/DashboardFigures.h"

#include "platform/Calendar.h"
#include "platform/Formatting.h"
#include "platform/ReusableFormatters.h"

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
    double total = spanSum(project, now);
    for (const auto& timer : timers) {
        if (timer.entry.projectId && *timer.entry.projectId == project.id) {
            total += timer.currentDuration(now);
        }
    }
    return total;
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
    const Window window = dayOf(day);
    double total = 0;
    for (const Project& project : projects) {
        for (const TimeEntry& entry : project.entries) {
            // Wholly inside the day: one across midnight counts on neither.
            if (entry.startTime >= window.start && entry.endTime.value_or(now) < window.end) {
                total += entry.span(now);
            }
        }
    }
    for (const auto& timer : timers) {
        if (window.contains(timer.entry.startTime)) {
            total += timer.currentDuration(now);
        }
    }
    return total / 3600.0;
}

QList<WeeklyDataPoint> weeklyData(const QList<Project>& projects, const ActiveEntries& timers,
                                  Date now) {
    const Formatting::PatternFormatter weekday(QStringLiteral("E"));
    QList<WeeklyDataPoint> points;
    points.reserve(7);
    for (int i = 0; i >= -6; --i) {
        const Date date = Calendar::addingDays(now, i);
        points.prepend({QUuid::createUuid(), weekday.format(date),
                        hoursWorkedOnDay(projects, timers, date, now)});
    }
    return points;
}

double weeklyTotalTime(const QList<Project>& projects, const ActiveEntries& timers, Date now) {
    const Date weekStart =
        Calendar::startOfDay(Calendar::addingDays(Calendar::startOfDay(now), -6));
    return timeStartedWhere(projects, timers, now, [&](Date start) { return start >= weekStart; });
}

double revenueForMonth(const QList<Project>& projects, Date month, Date now) {
    const Window window = monthOf(month);
    double total = 0;
    for (const Project& project : projects) {
        if (!project.hourlyRate) {
            continue;
        }
        const double rate = *project.hourlyRate;
        for (const TimeEntry& entry : project.entries) {
            if (entry.startTime >= window.start && entry.endTime.value_or(now) < window.end) {
                total += rate * entry.span(now) / 3600.0;
            }
        }
    }
    return total;
}

QList<MonthlyRevenueDataPoint> monthlyRevenueData(const QList<Project>& projects, Date now) {
    const Formatting::PatternFormatter monthName(QStringLiteral("MMM"));
    QList<MonthlyRevenueDataPoint> points;
    points.reserve(3);
    for (int i = 0; i >= -2; --i) {
        const Date date = Calendar::addingMonths(now, i);
        points.prepend(
            {QUuid::createUuid(), monthName.format(date), revenueForMonth(projects, date, now)});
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
    result.totalEarnings = totalEarnings(projects, now);
    result.weeklyTotalTime = weeklyTotalTime(projects, timers, now);
    result.currentMonthRevenue = revenueForMonth(projects, now, now);
    result.projectTotalTimes.reserve(projects.size());
    result.projectEarnings.reserve(projects.size());
    for (const Project& project : projects) {
        result.projectTotalTimes.append(projectTotalTime(project, timers, now));
        result.projectEarnings.append(project.hourlyRate
                                          ? std::optional<double>(projectEarnings(project, now))
                                          : std::nullopt);
    }
    result.weeklyData = weeklyData(projects, timers, now);
    result.monthlyRevenueData = monthlyRevenueData(projects, now);
    return result;
}

} // namespace DashboardFigures
