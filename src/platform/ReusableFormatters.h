#pragma once

#include "platform/Date.h"
#include "platform/Formatting.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// Formatters made once and used for many values, for documents that format
// thousands of dates and amounts: making an ICU formatter costs tens of
// microseconds. They give exactly the texts of the Formatting functions of the
// same name, which are built on them. Not for use from several threads at once.
namespace Formatting {

// As withPattern(date, pattern, locale) (an empty locale is the user's); the time
// zone is the one current when the formatter is made.
class PatternFormatter {
public:
    explicit PatternFormatter(const QString& pattern, const QByteArray& locale = "de_DE");
    ~PatternFormatter();
    PatternFormatter(const PatternFormatter&) = delete;
    PatternFormatter& operator=(const PatternFormatter&) = delete;

    QString format(Date date) const;
    // The time the formatter's wall clock shows at `date`, in milliseconds from
    // 1970-01-01 00:00 on that clock: the texts of a pattern without time-zone
    // fields depend on nothing else. NaN when there is no formatter.
    double wallClockMilliseconds(Date date) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// As currencyText and currency: de_DE, rounded half to even.
class CurrencyFormatter {
public:
    CurrencyFormatter();
    ~CurrencyFormatter();
    CurrencyFormatter(const CurrencyFormatter&) = delete;
    CurrencyFormatter& operator=(const CurrencyFormatter&) = delete;

    std::optional<QString> currencyText(double amount) const;
    QString currency(double amount) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// As durationInUnits(seconds, units, style, pad), in the user's language as it
// is when the formatter is made. The duration formatter behind durationInUnits
// sets its numbers up anew for every value; these are set up once.
class DurationFormatter {
public:
    DurationFormatter(Units units, UnitsStyle style, bool pad);
    ~DurationFormatter();
    DurationFormatter(const DurationFormatter&) = delete;
    DurationFormatter& operator=(const DurationFormatter&) = delete;

    std::optional<QString> format(double seconds) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Formatting
