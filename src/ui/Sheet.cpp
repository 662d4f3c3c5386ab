#include "ui/Sheet.h"

#include "ui/CustomStyles.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

Sheet::Sheet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    // Follows the popover's colour scheme rather than the desktop's.
    setAttribute(Qt::WA_WindowPropagation);
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
}

void Sheet::showEvent(QShowEvent* event) {
    centreOverParent();
    QDialog::showEvent(event);
}

void Sheet::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // Without a frame of its own, a thin border sets the sheet off the popover.
    QPainter painter(this);
    painter.setPen(CustomStyles::withOpacity(
        CustomStyles::color(this, CustomStyles::SystemColor::secondary), 0.4));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Sheet::centreOverParent() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect frame(QPoint(), size().expandedTo(minimumSizeHint()));
    if (owner && owner->isVisible()) {
        frame.moveCenter(owner->frameGeometry().center());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        frame.moveCenter(screen->availableGeometry().center());
    }
    // Kept on the screen the owner is on.
    if (const QScreen* screen = QGuiApplication::screenAt(frame.center())
                                    ? QGuiApplication::screenAt(frame.center())
                                    : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        frame.moveLeft(qBound(available.left(), frame.left(),
                              qMax(available.left(), available.right() + 1 - frame.width())));
        frame.moveTop(qBound(available.top(), frame.top(),
                             qMax(available.top(), available.bottom() + 1 - frame.height())));
    }
    move(frame.topLeft());
}
