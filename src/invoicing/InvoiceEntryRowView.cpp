#include "invoicing/InvoiceEntryRowView.h"

#include "platform/Formatting.h"
#include "ui/CustomStyles.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QWidget>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;
namespace Columns = InvoiceEntryColumns;

namespace {
constexpr int indicatorSize = 16;

int widthFor(const QString& longest) {
    const QFontMetrics metrics(CustomStyles::font(TextStyle::body));
    return qMax(80, metrics.horizontalAdvance(longest) + 2);
}
} // namespace

// Measured at each use: the unit words follow the user's language.
int InvoiceEntryColumns::duration() {
    return widthFor(Formatting::durationInUnits(999 * 3600.0 + 59 * 60.0,
                                                Formatting::Units::HoursMinutes,
                                                Formatting::UnitsStyle::Abbreviated, false)
                        .value_or(QString()));
}

int InvoiceEntryColumns::amount() {
    return widthFor(Formatting::currency(99999.99));
}

QColor invoicedColor(bool dark) {
    return dark ? QColor(0x30, 0xd1, 0x58) : QColor(0x34, 0xc7, 0x59);
}

InvoiceEntryRowView::InvoiceEntryRowView(const InvoiceEntryStatus& entryStatus,
                                         std::optional<double> hourlyRate)
    : m_status(entryStatus)
    , m_hourlyRate(hourlyRate) {}

QString InvoiceEntryRowView::dateText() const {
    return Formatting::dateInStyle(m_status.entry.startTime, Formatting::Style::Short, {});
}

QString InvoiceEntryRowView::durationText(Date now) const {
    return Formatting::durationInUnits(m_status.entry.span(now), Formatting::Units::HoursMinutes,
                                       Formatting::UnitsStyle::Abbreviated, false)
        .value_or(QStringLiteral("0h 0m"));
}

std::optional<QString> InvoiceEntryRowView::amountText() const {
    if (!m_hourlyRate) {
        return std::nullopt;
    }
    return m_status.entry.formattedEarnings(m_hourlyRate);
}

QString InvoiceEntryRowView::accessibleText(Date now) const {
    QStringList parts{dateText(), m_status.entry.taskName, durationText(now)};
    if (const auto amount = amountText()) {
        parts << *amount;
    }
    if (m_status.isInvoiced) {
        parts << QStringLiteral("abgerechnet");
    }
    return parts.join(QStringLiteral(", "));
}

InvoiceEntryRowView::Geometry InvoiceEntryRowView::geometry(const QRect& row, bool hasRate) {
    const QRect inner =
        row.adjusted(Columns::inset, Columns::inset, -Columns::inset, -Columns::inset);
    Geometry g;
    int x = inner.left();
    g.check = QRect(x, inner.top(), Columns::check, inner.height());
    x += Columns::check + Columns::spacing;
    g.date = QRect(x, inner.top(), Columns::date, inner.height());
    x += Columns::date + Columns::spacing;
    int right = inner.right() + 1;
    if (hasRate) {
        g.amount = QRect(right - Columns::amount(), inner.top(), Columns::amount(), inner.height());
        right -= Columns::amount() + Columns::spacing;
    }
    g.duration =
        QRect(right - Columns::duration(), inner.top(), Columns::duration(), inner.height());
    right -= Columns::duration() + Columns::spacing;
    g.description = QRect(x, inner.top(), qMax(0, right - x), inner.height());
    return g;
}

QRect InvoiceEntryRowView::checkboxRect(const QRect& row) {
    const QRect column = geometry(row, false).check;
    QRect box(0, 0, indicatorSize, indicatorSize);
    box.moveCenter(column.center());
    return box;
}

int InvoiceEntryRowView::height() {
    const QFontMetrics metrics(CustomStyles::font(TextStyle::body));
    return 2 * Columns::inset + qMax(metrics.height(), indicatorSize);
}

void InvoiceEntryRowView::paint(QPainter* painter, const QRect& row, const QWidget* widget,
                                Date now) const {
    const QPalette& palette = widget->palette();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // An invoiced row is drawn faded as a whole.
    if (m_status.isInvoiced) {
        painter->setOpacity(0.7);
    }
    QColor background;
    if (m_status.isInvoiced) {
        background = CustomStyles::withOpacity(invoicedColor(CustomStyles::isDark(palette)), 0.2);
    } else if (m_status.isSelected) {
        background =
            CustomStyles::withOpacity(CustomStyles::color(palette, SystemColor::accent), 0.1);
    } else {
        background = CustomStyles::withOpacity(
            CustomStyles::color(palette, SystemColor::textBackground), 0.2);
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(row), 4, 4);
    painter->fillPath(path, background);

    QStyleOptionButton box;
    box.initFrom(widget);
    box.rect = checkboxRect(row);
    box.state =
        QStyle::State_Enabled | (m_status.isSelected ? QStyle::State_On : QStyle::State_Off);
    box.state.setFlag(QStyle::State_HasFocus, false);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);

    const Geometry g = geometry(row, m_hourlyRate.has_value());
    const QFont font = CustomStyles::font(TextStyle::body);
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(CustomStyles::color(palette, SystemColor::primary));
    painter->drawText(g.date, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(dateText(), Qt::ElideRight, g.date.width()));
    // One line: a long task name is cut off.
    painter->drawText(g.description, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(m_status.entry.taskName.simplified(), Qt::ElideRight,
                                         g.description.width()));
    painter->drawText(g.duration, Qt::AlignRight | Qt::AlignVCenter,
                      metrics.elidedText(durationText(now), Qt::ElideLeft, g.duration.width()));
    if (const auto amount = amountText()) {
        painter->drawText(g.amount, Qt::AlignRight | Qt::AlignVCenter,
                          metrics.elidedText(*amount, Qt::ElideLeft, g.amount.width()));
    }
    painter->restore();
}
