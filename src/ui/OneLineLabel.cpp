#include "ui/OneLineLabel.h"

#include "ui/Text.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

OneLineLabel::OneLineLabel(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // Takes the width it is given; its text never widens the layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void OneLineLabel::setText(const QString& text) {
    if (text == QLabel::text()) {
        return;
    }
    QLabel::setText(text);
    updateToolTip();
}

QString OneLineLabel::shownText() const {
    return fontMetrics().elidedText(Text::oneLine(text()), Qt::ElideRight, contentsRect().width());
}

bool OneLineLabel::isElided() const {
    return shownText() != Text::oneLine(text());
}

QSize OneLineLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(Text::oneLine(text())) + margins.left() +
                margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize OneLineLabel::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void OneLineLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::TextSingleLine;
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void OneLineLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

void OneLineLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateToolTip();
    }
}

void OneLineLabel::updateToolTip() {
    const QString tip = isElided() ? Text::plainToolTip(text()) : QString();
    if (toolTip() != tip) {
        setToolTip(tip);
    }
}
