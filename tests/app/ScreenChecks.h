#pragma once

#include <QAbstractScrollArea>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

// What the user sees of a widget: empty when it is shown with a size, wholly
// inside its window and not clipped away, and a click on its centre reaches
// it; otherwise the reason.
inline QString whyNotOnView(const QWidget* widget) {
    if (!widget) {
        return QStringLiteral("no widget");
    }
    const QString what = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->isVisible()) {
        return what + QStringLiteral(" hidden");
    }
    if (widget->width() <= 0 || widget->height() <= 0) {
        return what +
               QStringLiteral(" has the size %1x%2").arg(widget->width()).arg(widget->height());
    }
    const QWidget* window = widget->window();
    const QRect inWindow(widget->mapTo(window, QPoint()), widget->size());
    if (!window->rect().contains(inWindow)) {
        return what + QStringLiteral(" at %1,%2 %3x%4 leaves its window")
                          .arg(inWindow.x())
                          .arg(inWindow.y())
                          .arg(inWindow.width())
                          .arg(inWindow.height());
    }
    const QRect seen = widget->visibleRegion().boundingRect();
    if (seen != widget->rect()) {
        return what + QStringLiteral(" is clipped to %1x%2 of %3x%4")
                          .arg(seen.width())
                          .arg(seen.height())
                          .arg(widget->width())
                          .arg(widget->height());
    }
    const QWidget* hit = window->childAt(inWindow.center());
    if (hit != widget && !widget->isAncestorOf(hit)) {
        return what + QStringLiteral(" is covered by ") +
               (hit ? QString::fromLatin1(hit->metaObject()->className())
                    : QStringLiteral("nothing"));
    }
    return {};
}

// With PLUMEWARDEN_SCREENSHOTS naming a folder, a picture of `widget` for a look.
inline void saveScreenshot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("PLUMEWARDEN_SCREENSHOTS");
    if (!folder.isEmpty() && widget) {
        QDir().mkpath(folder);
        widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
}
