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
    centreOverParent(this);
    QDialog::showEvent(event);
}

void Sheet::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paintEdge(this);
}

void Sheet::paintEdge(QWidget* window) {
    QPainter painter(window);
    painter.setPen(CustomStyles::withOpacity(
        CustomStyles::color(window, CustomStyles::SystemColor::secondary), 0.4));
    painter.drawRect(window->rect().adjusted(0, 0, -1, -1));
}

void Sheet::centreOverParent(QWidget* window) {
    const QWidget* parent = window->parentWidget();
    const QWidget* owner = parent ? parent->window() : nullptr;
    QRect frame(QPoint(), window->size().expandedTo(window->minimumSizeHint()));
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
    window->move(frame.topLeft());
}
