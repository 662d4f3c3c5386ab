#include "ui/ScreenScrollArea.h"

#include <QScrollArea>
#include <QVBoxLayout>

QScrollArea* makeScreenScrollArea(QWidget* screen) {
    auto* area = new QScrollArea(screen);
    auto* outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}
