#include "ui/Sheet.h"

#include "ui/CustomStyles.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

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

namespace {

void centre(QWidget* window) {
    const QWidget* parent = window->parentWidget();
    const QWidget* owner = parent ? parent->window() : nullptr;
    QRect frame(QPoint(), window->size().expandedTo(window->minimumSizeHint()));
    if (owner && owner->isVisible()) {
        const QRect ownerFrame = owner->frameGeometry();
        frame.moveCenter(ownerFrame.center());
        // Taller than its window: it reaches away from the panel the popover
        // hangs from, so the tray icon that hides them both stays in reach.
        if (frame.height() > ownerFrame.height()) {
            const QScreen* screen = QGuiApplication::screenAt(ownerFrame.center());
            const int middle = screen ? screen->geometry().center().y() : 0;
            if (ownerFrame.center().y() < middle) {
                frame.moveTop(ownerFrame.top());
            } else {
                frame.moveBottom(ownerFrame.bottom());
            }
        }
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
    // The widget may hold the place while its window does not.
    if (QWindow* handle = window->windowHandle();
        handle && handle->isVisible() && handle->position() != frame.topLeft()) {
        handle->setPosition(frame.topLeft());
    }
}

} // namespace

void Sheet::centreOverParent(QWidget* window) {
    centre(window);
    // While the window manager frames a new window, Qt's window may take in
    // a stale place (0,0) that the widget does not share, and open the
    // window's pop-ups there. Placed again once it is shown, the window
    // manager confirms where it really is.
    for (const int delay : {50, 250, 1000}) {
        QTimer::singleShot(delay, window, [window] {
            if (window->isVisible()) {
                centre(window);
            }
        });
    }
}
