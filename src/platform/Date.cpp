#include "platform/Date.h"

#include <cmath>

QDateTime Date::toDateTime() const {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(unixSeconds() * 1000.0)));
}
