#pragma once

#include "platform/Date.h"

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <optional>

// The fixed text forms the screens and documents show. Amounts and dates use
// the locale de_DE unless a function says otherwise; duration unit words follow
// the user's own language. Every formatter is made anew per call.
namespace Formatting {

// Currency in de_DE, rounded half to even: "1.234,50 €" with a no-break space.
// nullopt when no text can be made (a value that is not finite).
std::optional<QString> currencyText(double amount);
// currencyText, or "0,00 €" (ordinary space) when there is none.
QString currency(double amount);

// Short date and medium time in de_DE, system time zone: "05.03.25, 14:07:09".
QString shortDateMediumTime(Date date);

enum class Style { Short, Medium, Long, Full };

// The date alone in a de_DE (or other) date style: Long gives "5. März 2025".
// An empty locale means the user's current locale.
QString dateInStyle(Date date, Style style, const QByteArray& locale = "de_DE");
// The time alone in a time style (Short: "14:07").
QString timeInStyle(Date date, Style style, const QByteArray& locale = "de_DE");
// A fixed pattern such as "dd.MM.yyyy", "HH:mm", "MMMM yyyy" or "E".
QString withPattern(Date date, const QString& pattern, const QByteArray& locale = "de_DE");

// Elapsed time as H:MM:SS: hours without leading zero and not wrapped at 24,
// minutes and seconds of two digits; fractions are cut off; a negative figure
// gets a leading "-". "00:00:00" when the value is not a finite number.
QString positionalHMS(double seconds);

enum class Units { HoursMinutes, HoursMinutesSeconds };
enum class UnitsStyle { Abbreviated, Full };
// A duration in words of the user's language ("1 Std., 5 Min.", "1 hr, 5 min").
// Without `pad` zero units are left out (but at least the smallest unit stays);
// with `pad` every allowed unit is shown. nullopt when no text can be made.
std::optional<QString> durationInUnits(double seconds, Units units, UnitsStyle style, bool pad);
// The units durationInUnits shows, largest first (0 hours, 1 minutes, 2 seconds),
// each with its figure; the first carries the sign. Empty when no text can be made.
struct DurationPart {
    int unit;
    double value;
};
QVarLengthArray<DurationPart, 3> durationParts(double seconds, Units units, bool pad);

// Tests: the locale standing for "the user's language" (empty: from the environment).
void setUserLocale(const QByteArray& locale);
// Tests: the time zone of local times and calendar days (an IANA id; empty: system).
void setTimeZone(const QByteArray& ianaId);

} // namespace Formatting
