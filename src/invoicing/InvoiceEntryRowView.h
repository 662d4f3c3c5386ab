#pragma once

#include "invoicing/InvoiceEntryStatus.h"
#include "platform/Date.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;
class QStyle;
class QWidget;

// The columns of the billing list, shared by its headings and its rows.
namespace InvoiceEntryColumns {
constexpr int inset = 8;   // around a row's content
constexpr int spacing = 8; // between columns
constexpr int check = 30;
constexpr int date = 90;
constexpr int trash = 24; // the delete button after each row
// At least 80 pixels, and as wide as long texts need in the row's font: a
// duration of hundreds of hours in the user's unit words, an amount of tens of
// thousands of euros.
int duration();
int amount();
} // namespace InvoiceEntryColumns

// One row of the billing list: checkbox, date, task, duration and, when the
// project has a rate, the amount. Painted (a project may have thousands of
// entries), so this is a small value, not a widget.
class InvoiceEntryRowView {
public:
    InvoiceEntryRowView(const InvoiceEntryStatus& entryStatus, std::optional<double> hourlyRate);

    const InvoiceEntryStatus& entryStatus() const { return m_status; }

    // The start's date in the short style of the user's locale.
    QString dateText() const;
    // (end, or now) - start in hours and minutes; "0h 0m" when there is no text.
    QString durationText(Date now) const;
    // Only when the project has a rate: the entry's own rate first (de_DE currency).
    std::optional<QString> amountText() const;
    // Everything the row shows, for screen readers.
    QString accessibleText(Date now) const;

    struct Geometry {
        QRect check, date, description, duration, amount; // amount is empty without a rate
    };
    static Geometry geometry(const QRect& row, bool hasRate);
    // The checkbox indicator inside a row.
    static QRect checkboxRect(const QRect& row);
    static int height();

    // `widget` gives the palette and style of the checkbox.
    void paint(QPainter* painter, const QRect& row, const QWidget* widget, Date now) const;

private:
    InvoiceEntryStatus m_status;
    std::optional<double> m_hourlyRate;
};

// The green of invoiced rows.
QColor invoicedColor(bool dark);
