#include "app/ProjectTabBar.h"

#include "ui/CustomStyles.h"

#include <QPainter>
#include <QStyleOptionTab>

using CustomStyles::SystemColor;

namespace {
constexpr int tabHeight = 26;
constexpr int sidePadding = 10;
constexpr int symbolSize = 14;
constexpr int iconGap = 5;
constexpr int maxTabWidth = 160;
constexpr int segmentGap = 2;
} // namespace

ProjectTabBar::ProjectTabBar(QWidget* parent)
    : QTabBar(parent) {
    setDrawBase(false);
    setExpanding(false);
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(true);
    setIconSize(QSize(symbolSize, symbolSize));
    setFont(CustomStyles::font(CustomStyles::TextStyle::subheadline, QFont::Medium));
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

QSize ProjectTabBar::tabSizeHint(int index) const {
    const QFontMetrics metrics(font());
    int width = sidePadding * 2 + metrics.horizontalAdvance(tabText(index)) + segmentGap + 2;
    if (!tabIcon(index).isNull()) {
        width += symbolSize + iconGap;
    }
    return {qMin(width, maxTabWidth), tabHeight};
}

QSize ProjectTabBar::minimumTabSizeHint(int index) const {
    return {qMin(tabSizeHint(index).width(), 84), tabHeight};
}

void ProjectTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor control = CustomStyles::color(this, SystemColor::control);
    const QColor primary = CustomStyles::color(this, SystemColor::primary);
    const QColor secondary = CustomStyles::color(this, SystemColor::secondary);
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    painter.setFont(font());
    const QFontMetrics metrics(font());
    for (int i = 0; i < count(); ++i) {
        const QRect area = tabRect(i).adjusted(0, 1, -segmentGap, -1);
        if (!area.intersects(rect())) {
            continue;
        }
        const bool selected = i == currentIndex();
        const bool hovered = underMouse() && area.contains(pointer);
        QColor fill = Qt::transparent;
        if (selected) {
            fill = CustomStyles::withOpacity(control, hovered ? 0.9 : 0.8);
        } else if (hovered) {
            fill = CustomStyles::withOpacity(control, 0.7);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(area), 6, 6);
        if (selected) {
            painter.setPen(QPen(CustomStyles::withOpacity(secondary, 0.25), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
        const QColor ink = selected || hovered ? primary : secondary;
        int x = area.left() + sidePadding;
        const QIcon icon = tabIcon(i);
        if (!icon.isNull()) {
            const QPixmap pixmap = icon.pixmap(QSize(symbolSize, symbolSize), devicePixelRatioF(),
                                               selected ? QIcon::Normal : QIcon::Disabled);
            painter.drawPixmap(x, area.top() + (area.height() - symbolSize) / 2, pixmap);
            x += symbolSize + iconGap;
        }
        painter.setPen(ink);
        const QRect textArea(x, area.top(), area.right() - sidePadding - x + 1, area.height());
        painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(tabText(i), Qt::ElideRight, textArea.width()));
    }
}

ProjectTabWidget::ProjectTabWidget(QWidget* parent)
    : QTabWidget(parent) {
    setTabBar(new ProjectTabBar(this));
}
