#pragma once

#include <QScrollArea>
#include <QWidget>

// What a user sees of `widget` in a scrolling screen: once scrolled to, it is
// visible, has a size and lies wholly inside the area's viewport.
inline bool isShownIn(QWidget* widget, QScrollArea* area) {
    area->ensureWidgetVisible(widget);
    const QRect inViewport(widget->mapTo(area->viewport(), QPoint()), widget->size());
    return widget->isVisible() && !widget->size().isEmpty() &&
           area->viewport()->rect().contains(inViewport);
}

// What a user sees of `widget` in its window (or in `window`, an ancestor):
// visible, with a size, and cut off neither by the window nor by any parent
// between them, such as a scroll area's viewport.
inline bool isShownInWindow(const QWidget* widget, const QWidget* window = nullptr) {
    if (!window) {
        window = widget->window();
    }
    if (!widget->isVisible() || widget->size().isEmpty()) {
        return false;
    }
    QRect shown = widget->rect();
    for (const QWidget* w = widget; w != window; w = w->parentWidget()) {
        if (!w->parentWidget()) {
            return false;
        }
        shown = shown.translated(w->pos()).intersected(w->parentWidget()->rect());
    }
    return shown.size() == widget->size();
}
