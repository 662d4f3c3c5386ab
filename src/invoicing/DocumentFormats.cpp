#include "invoicing/DocumentFormats.h"

#include <cmath>

DocumentFormats::DocumentFormats()
    : m_day(QStringLiteral("dd.MM.yyyy"))
    , m_time(QStringLiteral("HH:mm")) {}

std::optional<QString> DocumentFormats::hoursAndMinutes(double seconds,
                                                        Formatting::UnitsStyle style, bool pad) {
    const auto format = [&] {
        return Formatting::durationInUnits(seconds, Formatting::Units::HoursMinutes, style, pad);
    };
    // The text depends on the sign and the whole minutes of the whole seconds only.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.0e15) {
        return format();
    }
    const qint64 minutes = qint64(std::trunc(std::fabs(seconds))) / 60;
    const qint64 key = (minutes << 3) | (qint64(seconds < 0) << 2) |
                       (qint64(style == Formatting::UnitsStyle::Full) << 1) | qint64(pad);
    auto it = m_durations.find(key);
    if (it == m_durations.end()) {
        it = m_durations.insert(key, format());
    }
    return it.value();
}
