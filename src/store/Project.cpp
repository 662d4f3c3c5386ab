#include "store/Project.h"

#include "platform/Clock.h"

double Project::totalDuration() const {
    const Date now = Clock::now();
    double total = 0;
    for (const TimeEntry& entry : entries) {
        total += entry.span(now);
    }
    return total;
}
