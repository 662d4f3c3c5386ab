#include "invoicing/DocumentFormats.h"

#include <bit>
#include <cmath>

namespace {

constexpr qint64 minutesPerDay = 24 * 60;
constexpr double millisecondsPerMinute = 60.0 * 1000;
constexpr double millisecondsPerDay = minutesPerDay * millisecondsPerMinute;
// Beyond this the steps no longer fit a 64-bit key.
constexpr double largestWallClock = 9.0e15;
// Whole cents below this have fewer digits than a double's shortest text can
// hold exactly, so that text is the cents' own.
constexpr qint64 largestExactCents = 100'000'000'000'000;

// The de_DE currency text of a whole number of cents, as ICU makes it:
// "-1.234.567,89 €" (hyphen-minus, "." between thousands, "," before the
// cents, a no-break space before the sign).
QString centsText(qint64 cents, bool negative) {
    char digits[24];
    int n = 0;
    for (qint64 rest = cents; n < 3 || rest > 0; rest /= 10) {
        digits[n++] = char('0' + rest % 10); // lowest first
    }
    QString text;
    text.reserve(n + n / 3 + 4);
    if (negative) {
        text += QLatin1Char('-');
    }
    for (int i = n - 1; i >= 2; --i) {
        text += QLatin1Char(digits[i]);
        if (i > 2 && (i - 2) % 3 == 0) {
            text += QLatin1Char('.');
        }
    }
    text += QLatin1Char(',');
    text += QLatin1Char(digits[1]);
    text += QLatin1Char(digits[0]);
    text += QChar(0x00A0);
    text += QChar(0x20AC);
    return text;
}

// The amount's text when it is a whole number of cents (as every priced row
// is); nothing for amounts between cents, which ICU rounds.
std::optional<QString> exactCentsText(double amount) {
    if (!std::isfinite(amount) || std::fabs(amount) >= double(largestExactCents) / 100) {
        return std::nullopt;
    }
    const double cents = std::round(std::fabs(amount) * 100);
    if (cents / 100 != std::fabs(amount)) {
        return std::nullopt;
    }
    return centsText(qint64(cents), std::signbit(amount));
}

} // namespace

DocumentFormats::PatternTexts::PatternTexts(const QString& pattern, double step, qint64 cycle)
    : m_formatter(pattern)
    , m_step(step)
    , m_cycle(cycle) {}

QString DocumentFormats::PatternTexts::format(Date date) {
    // By the wall clock, not by the instant: zone offsets of earlier times
    // are not whole minutes.
    const double wallClock = m_formatter.wallClockMilliseconds(date);
    if (!std::isfinite(wallClock) || std::fabs(wallClock) >= largestWallClock) {
        return m_formatter.format(date);
    }
    qint64 key = qint64(std::floor(wallClock / m_step));
    if (m_cycle > 0) {
        key = ((key % m_cycle) + m_cycle) % m_cycle;
    }
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        it = m_texts.insert(key, m_formatter.format(date));
    }
    return it.value();
}

DocumentFormats::DocumentFormats()
    : m_days(QStringLiteral("dd.MM.yyyy"), millisecondsPerDay)
    , m_times(QStringLiteral("HH:mm"), millisecondsPerMinute, minutesPerDay) {}

std::optional<QString> DocumentFormats::currencyText(double amount) {
    const quint64 key = std::bit_cast<quint64>(amount);
    auto it = m_amounts.find(key);
    if (it == m_amounts.end()) {
        std::optional<QString> text = exactCentsText(amount);
        it = m_amounts.insert(key, text ? text : m_currency.currencyText(amount));
    }
    return it.value();
}

std::optional<QString> DocumentFormats::hoursAndMinutes(double seconds,
                                                        Formatting::UnitsStyle style, bool pad) {
    const int shape = (int(style == Formatting::UnitsStyle::Full) << 1) | int(pad);
    std::unique_ptr<Formatting::DurationFormatter>& formatter = m_durationFormatters[shape];
    if (!formatter) {
        formatter = std::make_unique<Formatting::DurationFormatter>(Formatting::Units::HoursMinutes,
                                                                    style, pad);
    }
    const auto format = [&] { return formatter->format(seconds); };
    // The text depends on the sign and the whole minutes of the whole seconds only.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.0e15) {
        return format();
    }
    const qint64 minutes = qint64(std::trunc(std::fabs(seconds))) / 60;
    const qint64 key = (minutes << 3) | (qint64(seconds < 0) << 2) | shape;
    auto it = m_durations.find(key);
    if (it == m_durations.end()) {
        it = m_durations.insert(key, format());
    }
    return it.value();
}
