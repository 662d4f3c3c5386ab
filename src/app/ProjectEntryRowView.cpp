#include "app/ProjectEntryRowView.h"

#include "platform/Formatting.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {
constexpr int padding = 8;
constexpr int lineGap = 4;
constexpr int itemGap = 8;

// Draws a symbol and a text at x; returns the x after the text.
int drawLabel(QPainter* painter, int x, int top, int lineHeight, const QString& symbol,
              const QString& text, const QColor& ink, qreal dpr) {
    const int size = lineHeight - 2;
    painter->drawPixmap(x, top + (lineHeight - size) / 2, Icons::pixmap(symbol, ink, size, dpr));
    x += size + 4;
    painter->setPen(ink);
    const int width = painter->fontMetrics().horizontalAdvance(text);
    painter->drawText(QRect(x, top, width + 1, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    return x + width;
}
} // namespace

ProjectEntryRowView::ProjectEntryRowView(const TimeEntry& entry, std::optional<double> hourlyRate)
    : m_entry(entry)
    , m_hourlyRate(hourlyRate) {}

QString ProjectEntryRowView::durationText(Date now) const {
    return Formatting::positionalHMS(m_entry.span(now));
}

std::optional<QString> ProjectEntryRowView::earningsText() const {
    if (!m_hourlyRate) {
        return std::nullopt;
    }
    return m_entry.formattedEarnings(m_hourlyRate);
}

QString ProjectEntryRowView::accessibleText(Date now) const {
    QString text = QStringLiteral("%1, %2 → %3, %4")
                       .arg(m_entry.taskName, startText(), endText(), durationText(now));
    if (const auto earnings = earningsText()) {
        text += QStringLiteral(", ") + *earnings;
    }
    return text;
}

int ProjectEntryRowView::height() {
    const QFontMetrics headline(CustomStyles::font(TextStyle::headline));
    const QFontMetrics caption(CustomStyles::font(TextStyle::caption));
    return padding + headline.height() + lineGap + caption.height() + 2 + lineGap +
           caption.height() + 2 + padding;
}

void ProjectEntryRowView::paint(QPainter* painter, const QRect& rect, const QPalette& palette,
                                Date now) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect), 8, 8);
    painter->fillPath(
        background,
        CustomStyles::withOpacity(CustomStyles::color(palette, SystemColor::textBackground), 0.3));
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QColor primary = CustomStyles::color(palette, SystemColor::primary);
    const QColor secondary = CustomStyles::color(palette, SystemColor::secondary);
    const int left = rect.left() + padding;
    const int right = rect.right() - padding;
    int top = rect.top() + padding;

    const QFont headline = CustomStyles::font(TextStyle::headline);
    painter->setFont(headline);
    painter->setPen(primary);
    const QFontMetrics headlineMetrics(headline);
    painter->drawText(QRect(left, top, right - left, headlineMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      headlineMetrics.elidedText(m_entry.taskName, Qt::ElideRight, right - left));
    top += headlineMetrics.height() + lineGap;

    const QFont caption = CustomStyles::font(TextStyle::caption);
    painter->setFont(caption);
    const int lineHeight = QFontMetrics(caption).height() + 2;
    int x = drawLabel(painter, left, top, lineHeight, QStringLiteral("clock"), startText(), primary,
                      dpr);
    x += itemGap;
    painter->setPen(primary);
    const QString arrow = QStringLiteral("→");
    painter->drawText(QRect(x, top, 20, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, arrow);
    x += painter->fontMetrics().horizontalAdvance(arrow) + itemGap;
    drawLabel(painter, x, top, lineHeight, QStringLiteral("clock.fill"), endText(), primary, dpr);
    top += lineHeight + lineGap;

    drawLabel(painter, left, top, lineHeight, QStringLiteral("timer"), durationText(now), secondary,
              dpr);
    if (const auto earnings = earningsText()) {
        const int textWidth = painter->fontMetrics().horizontalAdvance(*earnings);
        const int start = right - textWidth - (lineHeight - 2) - 4;
        drawLabel(painter, start, top, lineHeight, QStringLiteral("eurosign"), *earnings, secondary,
                  dpr);
    }
    painter->restore();
}
