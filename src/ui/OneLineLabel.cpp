#include "ui/OneLineLabel.h"

#include <QPainter>

OneLineLabel::OneLineLabel(QWidget* parent, Qt::TextElideMode mode)
    : QLabel(parent)
    , m_mode(mode) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

bool OneLineLabel::isElided() const {
    return fontMetrics().horizontalAdvance(text()) > contentsRect().width();
}

QSize OneLineLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

// Narrow enough for the ellipsis and a letter or two, so a row never grows
// wider than its window for a long name.
QSize OneLineLabel::minimumSizeHint() const {
    const QSize full = sizeHint();
    return {qMin(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("W…"))),
            full.height()};
}

void OneLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), m_mode, area.width()));
}
