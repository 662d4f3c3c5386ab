#include "dashboard/DashboardCard.h"

#include "ui/CustomStyles.h"
#include "ui/RoundedPanel.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr qreal cornerRadius = 12;
constexpr int padding = 12;
// Room for a shadow of radius 2 dropped by 1.
const QMargins shadowMargins(2, 1, 2, 3);

} // namespace

DashboardCard::DashboardCard(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_panel(new RoundedPanel(
          cornerRadius,
          [](const QWidget* w) {
              return CustomStyles::color(w, CustomStyles::SystemColor::controlBackground);
          },
          this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(shadowMargins);
    outer->addWidget(m_panel);
    auto* inner = new QVBoxLayout(m_panel);
    inner->setContentsMargins(padding, padding, padding, padding);
    inner->addWidget(content);
}

void DashboardCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(m_panel->geometry()).translated(0, 1);
    // Two rings that fade outwards, 5 % where they overlap under the panel.
    for (int ring = 2; ring >= 1; --ring) {
        QPainterPath path;
        path.addRoundedRect(panel.adjusted(-ring, -ring, ring, ring), cornerRadius + ring,
                            cornerRadius + ring);
        painter.fillPath(path, QColor(0, 0, 0, ring == 2 ? 5 : 8));
    }
}
