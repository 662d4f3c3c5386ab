#pragma once

#include "platform/Formatting.h"
#include "platform/ReusableFormatters.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <optional>

// The texts a document formats for each row, made with formatters that live
// as long as one document: a long time record formats tens of thousands, most
// of them again and again (about 365 days, at most 1,440 clock times).
class DocumentFormats {
public:
    DocumentFormats();

    // Each day's text and each clock time's is made once.
    QString day(Date date) { return m_days.format(date); }        // "05.03.2026"
    QString timeOfDay(Date date) { return m_times.format(date); } // "15:07"
    // Each amount's text is made once (an invoice shows its rate on every row).
    std::optional<QString> currencyText(double amount);
    QString currency(double amount) {
        const std::optional<QString> text = currencyText(amount);
        return text ? *text : m_currency.currency(amount);
    }
    // Formatting::durationInUnits with hours and minutes; the same text for
    // every duration of the same whole minutes is made once.
    std::optional<QString> hoursAndMinutes(double seconds, Formatting::UnitsStyle style, bool pad);

private:
    // The texts of a pattern that shows nothing finer than `step` milliseconds
    // of the wall clock, by the step they fall in; with a `cycle`, by the step
    // within the cycle (a clock time shows the same every day).
    class PatternTexts {
    public:
        PatternTexts(const QString& pattern, double step, qint64 cycle = 0);
        QString format(Date date);

    private:
        Formatting::PatternFormatter m_formatter;
        double m_step;
        qint64 m_cycle;
        QHash<qint64, QString> m_texts;
    };

    PatternTexts m_days;
    PatternTexts m_times;
    Formatting::CurrencyFormatter m_currency;
    // By the amount's bits: -0 has a text of its own.
    QHash<quint64, std::optional<QString>> m_amounts;
    // By units style and padding, made when first needed.
    std::array<std::unique_ptr<Formatting::DurationFormatter>, 4> m_durationFormatters;
    QHash<qint64, std::optional<QString>> m_durations;
};
