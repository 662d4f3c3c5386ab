#include "ui/OneLineLabel.h"

#include "ui/Text.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

OneLineLabel::OneLineLabel(QWidget* parent, Qt::TextElideMode mode)
    : QLabel(parent)
    , m_mode(mode) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

bool OneLineLabel::isElided() const {
    return fontMetrics().horizontalAdvance(Text::oneLine(text())) > contentsRect().width();
}

QString OneLineLabel::shownText() const {
    return fontMetrics().elidedText(Text::oneLine(text()), m_mode, contentsRect().width());
}

QString OneLineLabel::elidedToolTip() const {
    return isElided() ? Text::plainToolTip(text()) : QString();
}

QSize OneLineLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(Text::oneLine(text())) + margins.left() +
                margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

// Narrow enough for the ellipsis and a letter or two, so a row never grows
// wider than its window for a long name.
QSize OneLineLabel::minimumSizeHint() const {
    const QSize full = sizeHint();
    return {qMin(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("W…"))),
            full.height()};
}

bool OneLineLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString tip = elidedToolTip();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        }
        return true;
    }
    return QLabel::event(event);
}

void OneLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shownText());
}
