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
