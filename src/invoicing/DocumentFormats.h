#pragma once

#include "platform/Formatting.h"
#include "platform/ReusableFormatters.h"

#include <QHash>
#include <QString>
#include <optional>

// The texts a document formats for each row, made with formatters that live
// as long as one document: a long time record formats tens of thousands.
class DocumentFormats {
public:
    DocumentFormats();

    QString day(Date date) const { return m_day.format(date); }        // "05.03.2026"
    QString timeOfDay(Date date) const { return m_time.format(date); } // "15:07"
    std::optional<QString> currencyText(double amount) const {
        return m_currency.currencyText(amount);
    }
    QString currency(double amount) const { return m_currency.currency(amount); }
    // Formatting::durationInUnits with hours and minutes; the same text for
    // every duration of the same whole minutes is made once.
    std::optional<QString> hoursAndMinutes(double seconds, Formatting::UnitsStyle style, bool pad);

private:
    Formatting::PatternFormatter m_day;
    Formatting::PatternFormatter m_time;
    Formatting::CurrencyFormatter m_currency;
    QHash<qint64, std::optional<QString>> m_durations;
};
