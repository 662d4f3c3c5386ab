#include "platform/Date.h"

#include <algorithm>
#include <cmath>

QDateTime Date::toDateTime() const {
    const double ms = std::floor(unixSeconds() * 1000.0);
    if (std::isnan(ms)) {
        return {};
    }
    // A stored value may be any finite number: casting one beyond qint64 is
    // undefined, so clamp first.
    return QDateTime::fromMSecsSinceEpoch(
        qint64(std::clamp(ms, -dateTimeLimitMilliseconds, dateTimeLimitMilliseconds)));
}
