#include "platform/ReusableFormatters.h"

#include "platform/IcuText.h"

#include <unicode/basictz.h>
#include <unicode/decimfmt.h>
#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>
#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

using IcuText::fromIcu;

namespace Formatting {

struct PatternFormatter::Impl {
    std::unique_ptr<icu::SimpleDateFormat> format;
    // The zone's offset found last and the stretch of time from one of the
    // zone's transitions to the next in which it holds (UTC milliseconds).
    int32_t offset = 0;
    double from = 0;
    double until = 0;
};

PatternFormatter::PatternFormatter(const QString& pattern, const QByteArray& locale)
    : m_impl(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(IcuText::toIcu(pattern),
                                                          IcuText::localeFor(locale), status);
    if (U_SUCCESS(status)) {
        m_impl->format = std::move(format);
    }
}

PatternFormatter::~PatternFormatter() = default;

QString PatternFormatter::format(Date date) const {
    if (!m_impl->format) {
        return {};
    }
    icu::UnicodeString out;
    m_impl->format->format(date.unixSeconds() * 1000.0, out);
    return fromIcu(out);
}

double PatternFormatter::wallClockMilliseconds(Date date) const {
    const double utc = date.unixSeconds() * 1000.0;
    Impl& impl = *m_impl;
    if (!impl.format) {
        return std::nan("");
    }
    // Added as the formatter's calendar adds them.
    if (utc >= impl.from && utc < impl.until) {
        return utc + impl.offset;
    }
    const icu::TimeZone& zone = impl.format->getTimeZone();
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t daylight = 0;
    zone.getOffset(utc, false, raw, daylight, status);
    if (U_FAILURE(status)) {
        return std::nan("");
    }
    impl.offset = raw + daylight;
    impl.from = impl.until = 0;
    if (const auto* transitions = dynamic_cast<const icu::BasicTimeZone*>(&zone)) {
        constexpr double unbounded = std::numeric_limits<double>::infinity();
        icu::TimeZoneTransition previous;
        icu::TimeZoneTransition next;
        impl.from = transitions->getPreviousTransition(utc, true, previous) ? previous.getTime()
                                                                            : -unbounded;
        impl.until = transitions->getNextTransition(utc, false, next) ? next.getTime() : unbounded;
    }
    return utc + impl.offset;
}

struct CurrencyFormatter::Impl {
    std::unique_ptr<icu::NumberFormat> format;
};

CurrencyFormatter::CurrencyFormatter()
    : m_impl(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createCurrencyInstance(icu::Locale("de_DE"), status));
    if (U_SUCCESS(status) && format) {
        format->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
        m_impl->format = std::move(format);
    }
}

CurrencyFormatter::~CurrencyFormatter() = default;

std::optional<QString> CurrencyFormatter::currencyText(double amount) const {
    if (!std::isfinite(amount) || !m_impl->format) {
        return std::nullopt;
    }
    icu::UnicodeString out;
    m_impl->format->format(amount, out);
    if (out.isEmpty()) {
        return std::nullopt;
    }
    return fromIcu(out);
}

QString CurrencyFormatter::currency(double amount) const {
    return currencyText(amount).value_or(QStringLiteral("0,00 €"));
}

struct DurationFormatter::Impl {
    Units units = Units::HoursMinutes;
    bool pad = false;
    // Hours, minutes and seconds as the last part of a text and as an earlier
    // one: set up as the duration formatter sets them up, from the locale's
    // decimal format (an earlier part without fractions, rounded down).
    std::array<std::optional<icu::number::LocalizedNumberFormatter>, 3> last;
    std::array<std::optional<icu::number::LocalizedNumberFormatter>, 3> earlier;
    std::unique_ptr<icu::ListFormatter> list;
};

DurationFormatter::DurationFormatter(Units units, UnitsStyle style, bool pad)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->units = units;
    m_impl->pad = pad;
    const icu::Locale locale = IcuText::localeFor({});
    const bool full = style == UnitsStyle::Full;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> decimal(icu::NumberFormat::createInstance(locale, status));
    auto* lastFormat = dynamic_cast<icu::DecimalFormat*>(decimal.get());
    if (U_FAILURE(status) || !lastFormat) {
        return;
    }
    std::unique_ptr<icu::DecimalFormat> earlierFormat(lastFormat->clone());
    earlierFormat->setMaximumFractionDigits(0);
    earlierFormat->setRoundingMode(icu::DecimalFormat::kRoundDown);
    const icu::number::LocalizedNumberFormatter* lastNumbers =
        lastFormat->toNumberFormatter(status);
    const icu::number::LocalizedNumberFormatter* earlierNumbers =
        earlierFormat->toNumberFormatter(status);
    if (U_FAILURE(status) || !lastNumbers || !earlierNumbers) {
        return;
    }
    const UNumberUnitWidth width = full ? UNUM_UNIT_WIDTH_FULL_NAME : UNUM_UNIT_WIDTH_SHORT;
    const icu::MeasureUnit units3[3] = {icu::MeasureUnit::getHour(), icu::MeasureUnit::getMinute(),
                                        icu::MeasureUnit::getSecond()};
    for (int i = 0; i < 3; ++i) {
        m_impl->last[i] = lastNumbers->unit(units3[i]).unitWidth(width);
        m_impl->earlier[i] = earlierNumbers->unit(units3[i]).unitWidth(width);
    }
    m_impl->list.reset(icu::ListFormatter::createInstance(
        locale, ULISTFMT_TYPE_UNITS, full ? ULISTFMT_WIDTH_WIDE : ULISTFMT_WIDTH_SHORT, status));
    if (U_FAILURE(status)) {
        m_impl->list.reset();
    }
}

DurationFormatter::~DurationFormatter() = default;

std::optional<QString> DurationFormatter::format(double seconds) const {
    if (!m_impl->list) {
        return std::nullopt;
    }
    const QVarLengthArray<DurationPart, 3> shown =
        durationParts(seconds, m_impl->units, m_impl->pad);
    UErrorCode status = U_ZERO_ERROR;
    std::vector<icu::UnicodeString> texts;
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const auto [unit, value] = shown[k];
        const auto& numbers = k + 1 == shown.size() ? m_impl->last[unit] : m_impl->earlier[unit];
        texts.push_back(numbers->formatDouble(value, status).toString(status));
    }
    if (U_FAILURE(status) || texts.empty()) {
        return std::nullopt;
    }
    icu::UnicodeString out;
    if (texts.size() == 1) {
        out = texts.front();
    } else {
        m_impl->list->format(texts.data(), int32_t(texts.size()), out, status);
    }
    if (U_FAILURE(status) || out.isEmpty()) {
        return std::nullopt;
    }
    return fromIcu(out);
}

} // namespace Formatting
