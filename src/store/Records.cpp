#include "platform/Clock.h"
#include "platform/Formatting.h"
#include "store/Models.h"

double TimeEntry::span(Date now) const { return endTime.value_or(now).secondsSince(startTime); }

double TimeEntry::span() const { return span(Clock::now()); }

double TimeEntry::earnings(std::optional<double> rate) const {
    const std::optional<double> effective = hourlyRate ? hourlyRate : rate;
    if (!effective) {
        return 0;
    }
    return *effective * (span() / 3600.0);
}

QString TimeEntry::formattedEarnings(std::optional<double> rate) const {
    if (!hourlyRate && !rate) {
        return QStringLiteral("--");
    }
    return Formatting::currency(earnings(rate));
}

QString TimeEntry::formattedStartTime() const { return Formatting::shortDateMediumTime(startTime); }

QString TimeEntry::formattedEndTime() const {
    return endTime ? Formatting::shortDateMediumTime(*endTime) : QStringLiteral("--");
}

double Project::totalDuration() const {
    const Date now = Clock::now();
    double total = 0;
    for (const TimeEntry& entry : entries) {
        total += entry.span(now);
    }
    return total;
}

double TimeTrackingStore::ActiveEntryState::currentDuration(Date now) const {
    double elapsed = entry.span(now) - totalPauseDuration;
    if (isPaused && pauseStartTime) {
        elapsed -= now.secondsSince(*pauseStartTime);
    }
    return elapsed;
}

double TimeTrackingStore::ActiveEntryState::currentDuration() const {
    return currentDuration(Clock::now());
}
