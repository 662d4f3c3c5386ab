#include "platform/Formatting.h"

#include "platform/IcuText.h"
#include "platform/ReusableFormatters.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using IcuText::fromIcu;
using IcuText::localeFor;

UDate toUDate(Date date) {
    return date.unixSeconds() * 1000.0;
}

icu::DateFormat::EStyle icuStyle(Formatting::Style style) {
    switch (style) {
    case Formatting::Style::Short:
        return icu::DateFormat::kShort;
    case Formatting::Style::Medium:
        return icu::DateFormat::kMedium;
    case Formatting::Style::Long:
        return icu::DateFormat::kLong;
    case Formatting::Style::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kShort;
}

QString formatWith(std::unique_ptr<icu::DateFormat> format, Date date) {
    if (!format) {
        return {};
    }
    icu::UnicodeString out;
    format->format(toUDate(date), out);
    return fromIcu(out);
}

} // namespace

namespace Formatting {

std::optional<QString> currencyText(double amount) {
    return CurrencyFormatter().currencyText(amount);
}

QString currency(double amount) {
    return currencyText(amount).value_or(QStringLiteral("0,00 €"));
}

QString shortDateMediumTime(Date date) {
    return formatWith(std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateTimeInstance(
                          icu::DateFormat::kShort, icu::DateFormat::kMedium, icu::Locale("de_DE"))),
                      date);
}

QString dateInStyle(Date date, Style style, const QByteArray& locale) {
    return formatWith(std::unique_ptr<icu::DateFormat>(
                          icu::DateFormat::createDateInstance(icuStyle(style), localeFor(locale))),
                      date);
}

QString timeInStyle(Date date, Style style, const QByteArray& locale) {
    return formatWith(std::unique_ptr<icu::DateFormat>(
                          icu::DateFormat::createTimeInstance(icuStyle(style), localeFor(locale))),
                      date);
}

QString withPattern(Date date, const QString& pattern, const QByteArray& locale) {
    return PatternFormatter(pattern, locale).format(date);
}

QString positionalHMS(double seconds) {
    // Beyond this a double no longer holds whole seconds exactly.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.0e15) {
        return QStringLiteral("00:00:00");
    }
    const bool negative = seconds < 0;
    const long long total = (long long)std::trunc(std::fabs(seconds));
    const long long hours = total / 3600;
    const int minutes = int((total / 60) % 60);
    const int secs = int(total % 60);
    QString text = QStringLiteral("%1:%2:%3")
                       .arg(hours)
                       .arg(minutes, 2, 10, QLatin1Char('0'))
                       .arg(secs, 2, 10, QLatin1Char('0'));
    if (negative && total > 0) {
        text.prepend(QLatin1Char('-'));
    }
    return text;
}

QVarLengthArray<DurationPart, 3> durationParts(double seconds, Units units, bool pad) {
    QVarLengthArray<DurationPart, 3> shown;
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.0e15) {
        return shown;
    }
    const bool negative = seconds < 0;
    const long long total = (long long)std::trunc(std::fabs(seconds));
    const long long parts[3] = {total / 3600, (total / 60) % 60, total % 60};
    const int count = units == Units::HoursMinutesSeconds ? 3 : 2;
    for (int i = 0; i < count; ++i) {
        const bool isLast = i == count - 1;
        if (!pad && parts[i] == 0 && !(isLast && shown.empty())) {
            continue;
        }
        shown.append({i, (negative && shown.empty()) ? -double(parts[i]) : double(parts[i])});
    }
    return shown;
}

std::optional<QString> durationInUnits(double seconds, Units units, UnitsStyle style, bool pad) {
    const QVarLengthArray<DurationPart, 3> parts = durationParts(seconds, units, pad);
    if (parts.empty()) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::MeasureFormat format(
        localeFor({}), style == UnitsStyle::Full ? UMEASFMT_WIDTH_WIDE : UMEASFMT_WIDTH_SHORT,
        status);
    std::vector<icu::Measure> measures;
    for (qsizetype k = 0; k < parts.size() && U_SUCCESS(status); ++k) {
        const auto [i, value] = parts[k];
        icu::MeasureUnit* unit = i == 0   ? icu::MeasureUnit::createHour(status)
                                 : i == 1 ? icu::MeasureUnit::createMinute(status)
                                          : icu::MeasureUnit::createSecond(status);
        measures.emplace_back(icu::Formattable(value), unit, status); // adopts the unit
    }
    if (U_FAILURE(status) || measures.empty()) {
        return std::nullopt;
    }
    icu::UnicodeString out;
    icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
    format.formatMeasures(measures.data(), int32_t(measures.size()), out, position, status);
    if (U_FAILURE(status) || out.isEmpty()) {
        return std::nullopt;
    }
    return fromIcu(out);
}

void setUserLocale(const QByteArray& locale) {
    IcuText::setUserLocale(locale);
}

void setTimeZone(const QByteArray& ianaId) {
    if (ianaId.isEmpty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", ianaId.constData(), 1);
    }
    tzset();
    if (ianaId.isEmpty()) {
        icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    } else {
        icu::TimeZone::adoptDefault(
            icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(ianaId.constData())));
    }
}

} // namespace Formatting
