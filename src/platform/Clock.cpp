#include "platform/Clock.h"

#include <chrono>
#include <optional>

namespace {
std::optional<Date> fixedNow;
}

namespace Clock {

Date now() {
    if (fixedNow) {
        return *fixedNow;
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const double seconds = std::chrono::duration<double>(sinceEpoch).count();
    return Date::fromUnixSeconds(seconds);
}

void setNow(Date date) { fixedNow = date; }

void advance(double seconds) {
    fixedNow = now().addingSeconds(seconds);
}

void useSystemTime() { fixedNow.reset(); }

bool isFixed() { return fixedNow.has_value(); }

} // namespace Clock
