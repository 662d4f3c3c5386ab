#pragma once

#include "platform/Date.h"

// Calendar arithmetic in the user's calendar and time zone.
namespace Calendar {

// Midnight of the day that holds `date`, local time.
Date startOfDay(Date date);
bool isSameDay(Date a, Date b);
// Midnight of the first day of the month that holds `date`, local time.
Date startOfMonth(Date date);
// The same local time `days` calendar days later (or earlier), across DST changes.
Date addingDays(Date date, int days);
Date addingMonths(Date date, int months);

} // namespace Calendar
