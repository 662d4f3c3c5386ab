#include "dashboard/DashboardPanel.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Room for a shadow of radius 2 dropped by 1.
const QMargins shadowMargins(2, 1, 2, 3);

} // namespace

DashboardPanel::DashboardPanel(Fill fill, qreal cornerRadius, bool shadow, QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
    , m_radius(cornerRadius)
    , m_shadow(shadow) {
    if (m_shadow) {
        setContentsMargins(shadowMargins);
    }
}

QRectF DashboardPanel::panelRect() const {
    return QRectF(m_shadow ? rect().marginsRemoved(shadowMargins) : rect());
}

void DashboardPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = panelRect();
    if (m_shadow) {
        // Black at 5 %, blurred over 2 points: two rings that fade outwards.
        for (int ring = 2; ring >= 1; --ring) {
            QPainterPath path;
            const QRectF shadow = panel.translated(0, 1).adjusted(-ring, -ring, ring, ring);
            path.addRoundedRect(shadow, m_radius + ring, m_radius + ring);
            painter.fillPath(path, QColor(0, 0, 0, ring == 2 ? 5 : 8));
        }
    }
    QPainterPath path;
    path.addRoundedRect(panel, m_radius, m_radius);
    painter.fillPath(path, m_fill(this));
}
