#pragma once

#include "platform/Date.h"

// The one source of "now". Tests fix it and move it forward instead of sleeping;
// elapsed times are always computed from instants, never by counting ticks.
namespace Clock {

Date now();

// Test seams: a fixed time that only changes when told to.
void setNow(Date date);
void advance(double seconds);
// Back to the system clock.
void useSystemTime();
bool isFixed();

} // namespace Clock
