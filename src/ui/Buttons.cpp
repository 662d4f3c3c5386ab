#include "ui/Buttons.h"

#include "ui/Icons.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr int symbolGap = 4;
} // namespace

ProminentButton::ProminentButton(const QString& text, bool large, QWidget* parent)
    : QAbstractButton(parent)
    , m_large(large) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QFont f = CustomStyles::font(CustomStyles::TextStyle::body, QFont::Medium);
    setFont(f);
}

QSize ProminentButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int height = m_large ? 30 : 24;
    return {metrics.horizontalAdvance(text()) + (m_large ? 32 : 24), height};
}

void ProminentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_large ? 7 : 6;
    QColor fill = CustomStyles::color(this, CustomStyles::SystemColor::accent);
    QColor ink = Qt::white;
    if (!isEnabled()) {
        fill = CustomStyles::color(this, CustomStyles::SystemColor::control);
        ink = CustomStyles::withOpacity(
            CustomStyles::color(this, CustomStyles::SystemColor::primary), 0.35);
    } else if (isDown()) {
        fill = fill.darker(120);
    } else if (m_hovered) {
        fill = fill.lighter(110);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(area, radius, radius);
    CustomStyles::drawFocusRing(painter, this, QRectF(rect()), radius, 2);
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void ProminentButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ProminentButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ProminentButton::keyPressEvent(QKeyEvent* event) {
    // Return on a focused button presses it, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (isEnabled()) {
            animateClick();
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

PlainButton::PlainButton(const QString& text, CustomStyles::SystemColor color, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color) {
    setText(text);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PlainButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    updateGeometry();
    update();
}

QSize PlainButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text()) + 8;
    if (!m_symbol.isEmpty()) {
        width += metrics.height() + symbolGap;
    }
    return {width, qMax(22, metrics.height() + 6)};
}

void PlainButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double opacity = isEnabled() ? (isDown() ? 0.6 : 1.0) : 0.4;
    const QColor ink = CustomStyles::withOpacity(CustomStyles::color(this, m_color), opacity);
    const QFontMetrics metrics(font());
    int x = 4;
    if (!m_symbol.isEmpty()) {
        const int size = metrics.height();
        painter.drawPixmap(x, (height() - size) / 2,
                           Icons::pixmap(m_symbol, ink, size, devicePixelRatioF()));
        x += size + symbolGap;
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    CustomStyles::drawFocusRing(painter, this, QRectF(rect()), 4, 2);
}

TintedPushButton::TintedPushButton(const QString& text, const QString& symbol,
                                   CustomStyles::SystemColor color, QWidget* parent)
    : QPushButton(text, parent)
    , m_symbol(symbol)
    , m_color(color) {
    applyTint();
}

void TintedPushButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_applying) {
        applyTint();
    }
}

void TintedPushButton::applyTint() {
    m_applying = true;
    // Only the active and inactive text: a disabled button greys out as usual.
    QPalette own = palette();
    const QColor tint = CustomStyles::color(own, m_color);
    own.setColor(QPalette::Active, QPalette::ButtonText, tint);
    own.setColor(QPalette::Inactive, QPalette::ButtonText, tint);
    setPalette(own);
    if (!m_symbol.isEmpty()) {
        setIcon(Icons::icon(m_symbol, tint, 14));
    }
    m_applying = false;
}

SwitchToggle::SwitchToggle(QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void SwitchToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    QColor fill = isChecked()
                      ? CustomStyles::color(this, CustomStyles::SystemColor::accent)
                      : CustomStyles::withOpacity(
                            CustomStyles::color(this, CustomStyles::SystemColor::primary), 0.18);
    if (!isEnabled()) {
        fill = CustomStyles::withOpacity(fill, 0.5);
    } else if (isDown()) {
        fill = fill.darker(110);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2;
    const qreal x = isChecked() ? track.right() - 1 - knob : track.left() + 1;
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    CustomStyles::drawFocusRing(painter, this, QRectF(rect()), radius + 1, 2);
}
