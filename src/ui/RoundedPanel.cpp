#include "ui/RoundedPanel.h"

#include <QPainter>

RoundedPanel::RoundedPanel(qreal radius, Color fill, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_fill(std::move(fill)) {}

void RoundedPanel::setBorder(Color border) {
    m_border = std::move(border);
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(m_fill(this));
    if (m_border) {
        painter.setPen(QPen(m_border(this), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
}
