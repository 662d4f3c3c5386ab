#include "customers/SheetParts.h"

#include "ui/CustomStyles.h"

#include <QPainter>
#include <QWidget>

namespace {

// Painted from the current palette, so it follows the colour scheme.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(),
                         CustomStyles::withOpacity(
                             CustomStyles::color(this, CustomStyles::SystemColor::secondary), 0.4));
    }
};

} // namespace

QWidget* SheetParts::divider(QWidget* parent) {
    return new Divider(parent);
}
