#include "invoicing/InvoiceCard.h"

#include "ui/CustomStyles.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

void paintRounded(QWidget* widget, double opacity, int radius) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(CustomStyles::withOpacity(
        CustomStyles::color(widget, CustomStyles::SystemColor::secondary), opacity));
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

TintedBox::TintedBox(double opacity, int radius, QWidget* parent)
    : QWidget(parent)
    , m_opacity(opacity)
    , m_radius(radius) {}

void TintedBox::paintEvent(QPaintEvent*) {
    paintRounded(this, m_opacity, m_radius);
}
