#include "customers/SheetParts.h"

#include "ui/CustomStyles.h"

#include <QFrame>

QWidget* SheetParts::divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    // The secondary colour is translucent, so the rule stays light on both schemes.
    line->setForegroundRole(CustomStyles::role(CustomStyles::SystemColor::secondary));
    return line;
}
