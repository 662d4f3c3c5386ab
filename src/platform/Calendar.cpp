#include "platform/Calendar.h"

#include <cmath>

namespace {

// QDateTime keeps whole milliseconds; carry the rest over so nothing is lost.
double belowMillisecond(Date date) {
    const double ms = date.unixSeconds() * 1000.0;
    // Beyond the limit the conversion saturated and there is nothing to carry
    // (and a huge value times 1000 may not even be finite).
    if (!(std::fabs(ms) < Date::dateTimeLimitMilliseconds)) {
        return 0;
    }
    return (ms - std::floor(ms)) / 1000.0;
}

} // namespace

namespace Calendar {

Date startOfDay(Date date) {
    return Date::fromDateTime(date.toDateTime().date().startOfDay());
}

bool isSameDay(Date a, Date b) {
    return a.toDateTime().date() == b.toDateTime().date();
}

Date startOfMonth(Date date) {
    const QDate day = date.toDateTime().date();
    return Date::fromDateTime(QDate(day.year(), day.month(), 1).startOfDay());
}

Date addingDays(Date date, int days) {
    return Date::fromDateTime(date.toDateTime().addDays(days))
        .addingSeconds(belowMillisecond(date));
}

Date addingMonths(Date date, int months) {
    return Date::fromDateTime(date.toDateTime().addMonths(months))
        .addingSeconds(belowMillisecond(date));
}

} // namespace Calendar
