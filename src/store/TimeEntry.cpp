#include "store/TimeEntry.h"

#include "platform/Clock.h"
#include "platform/Formatting.h"

double TimeEntry::span(Date now) const {
    return endTime.value_or(now).secondsSince(startTime);
}

double TimeEntry::span() const {
    return span(Clock::now());
}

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

QString TimeEntry::formattedStartTime() const {
    return Formatting::shortDateMediumTime(startTime);
}

QString TimeEntry::formattedEndTime() const {
    return endTime ? Formatting::shortDateMediumTime(*endTime) : QStringLiteral("--");
}
