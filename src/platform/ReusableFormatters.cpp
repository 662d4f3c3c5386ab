#include "platform/ReusableFormatters.h"

#include "platform/IcuText.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>

using IcuText::fromIcu;

namespace Formatting {

struct PatternFormatter::Impl {
    std::unique_ptr<icu::SimpleDateFormat> format;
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
    if (!m_impl->format) {
        return std::nan("");
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t daylight = 0;
    m_impl->format->getTimeZone().getOffset(utc, false, raw, daylight, status);
    // Added as the formatter's calendar adds them.
    return U_SUCCESS(status) ? utc + (raw + daylight) : std::nan("");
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

} // namespace Formatting
