#include "invoicing/InvoiceCard.h"

#include "ui/CustomStyles.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

void paintRounded(QWidget* widget, double opacity, int radius, bool outlined = false) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = CustomStyles::withOpacity(
        CustomStyles::color(widget, CustomStyles::SystemColor::secondary), opacity);
    if (outlined) {
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius,
                                radius);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(widget->rect()), radius, radius);
}

} // namespace

InvoiceCard::InvoiceCard(int spacing, int inset, QWidget* parent)
    : QWidget(parent)
    , m_stack(new QVBoxLayout(this)) {
    m_stack->setSpacing(spacing);
    m_stack->setContentsMargins(inset, inset, inset, inset);
}

void InvoiceCard::paintEvent(QPaintEvent*) {
    paintRounded(this, 0.05, 8);
}

TintedBox::TintedBox(double opacity, int radius, Style style, QWidget* parent)
    : QWidget(parent)
    , m_opacity(opacity)
    , m_radius(radius)
    , m_style(style) {}

void TintedBox::paintEvent(QPaintEvent*) {
    paintRounded(this, m_opacity, m_radius, m_style == Style::outlined);
}
