#include "app/NavigationButton.h"

#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

using CustomStyles::SystemColor;

namespace {

QColor mix(const QColor& from, const QColor& to, qreal t) {
    if (t <= 0) {
        return from;
    }
    if (t >= 1) {
        return to;
    }
    // A clear colour fades from `to` with no alpha, not from black.
    const QColor a = from.alpha() == 0 ? QColor(to.red(), to.green(), to.blue(), 0) : from;
    return QColor::fromRgbF(
        a.redF() + (to.redF() - a.redF()) * t, a.greenF() + (to.greenF() - a.greenF()) * t,
        a.blueF() + (to.blueF() - a.blueF()) * t, a.alphaF() + (to.alphaF() - a.alphaF()) * t);
}

} // namespace

NavigationButton::NavigationButton(const QString& icon, const QString& label,
                                   std::function<void()> action, bool isDisabled, bool destructive,
                                   bool isSelected, bool accent, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(icon)
    , m_label(label)
    , m_action(std::move(action))
    , m_destructive(destructive)
    , m_isSelected(isSelected)
    , m_accent(accent)
    , m_hoverAnimation(new QVariantAnimation(this)) {
    setText(label);
    setToolTip(label);
    setAccessibleName(label);
    setEnabled(!isDisabled);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_Hover);
    m_hoverAnimation->setDuration(100);
    m_hoverAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverProgress = v.toReal();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) {
            m_action();
        }
    });
}

void NavigationButton::setDisabled(bool disabled) {
    setEnabled(!disabled);
    update();
}

void NavigationButton::setDestructive(bool destructive) {
    m_destructive = destructive;
    update();
}

void NavigationButton::setSelected(bool selected) {
    if (m_isSelected != selected) {
        m_isSelected = selected;
        update();
    }
}

void NavigationButton::setAccent(bool accent) {
    m_accent = accent;
    update();
}

void NavigationButton::setHovered(bool hovered) {
    if (m_isHovered == hovered) {
        return;
    }
    m_isHovered = hovered;
    m_hoverAnimation->stop();
    if (isVisible()) {
        m_hoverAnimation->setStartValue(m_hoverProgress);
        m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
        m_hoverAnimation->start();
    } else {
        m_hoverProgress = hovered ? 1.0 : 0.0;
    }
    update();
}

QColor NavigationButton::foregroundFor(bool hovered) const {
    const QColor secondary = CustomStyles::color(this, SystemColor::secondary);
    if (!isEnabled()) {
        return CustomStyles::withOpacity(secondary, 0.5);
    }
    if (m_destructive) {
        return hovered ? QColor(Qt::white) : CustomStyles::color(this, SystemColor::red);
    }
    if (m_accent) {
        return hovered ? QColor(Qt::white) : CustomStyles::color(this, SystemColor::accent);
    }
    if (m_isSelected || hovered) {
        return CustomStyles::color(this, SystemColor::primary);
    }
    return secondary;
}

QColor NavigationButton::backgroundFor(bool hovered) const {
    const QColor control = CustomStyles::color(this, SystemColor::control);
    const QColor accent = CustomStyles::color(this, SystemColor::accent);
    if (!isEnabled()) {
        return Qt::transparent;
    }
    if (hovered && m_accent) {
        return CustomStyles::withOpacity(accent, 0.9);
    }
    if (hovered && m_isSelected) {
        return CustomStyles::withOpacity(control, 0.9);
    }
    if (hovered) {
        return CustomStyles::withOpacity(control, 0.7);
    }
    if (m_accent) {
        return CustomStyles::withOpacity(accent, 0.2);
    }
    if (m_isSelected) {
        return CustomStyles::withOpacity(control, 0.8);
    }
    return Qt::transparent;
}

QColor NavigationButton::foregroundColor() const {
    return foregroundFor(m_isHovered);
}

QColor NavigationButton::backgroundColor() const {
    return backgroundFor(m_isHovered);
}

void NavigationButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = isEnabled() ? m_hoverProgress : 0;
    const QColor background = mix(backgroundFor(false), backgroundFor(true), t);
    // The foreground switches with the hover state itself; only the fill fades.
    const QColor foreground = foregroundFor(m_isHovered && isEnabled());
    if (background.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    CustomStyles::drawFocusRing(painter, this, QRectF(rect()), 6);

    // The 70 × 46 content: symbol, 4 pixels, caption, centred as a group.
    const QFont caption = CustomStyles::font(CustomStyles::TextStyle::caption2);
    const QFontMetrics metrics(caption);
    constexpr int symbolSize = 16;
    const int contentHeight = symbolSize + 4 + metrics.height();
    const int top = (height() - contentHeight) / 2;
    const QPixmap symbol =
        Icons::pixmap(m_icon, foreground, symbolSize, devicePixelRatioF(), iconIsSemibold());
    painter.drawPixmap((width() - symbolSize) / 2, top, symbol);
    painter.setPen(foreground);
    painter.setFont(caption);
    const QRect textArea(4, top + symbolSize + 4, width() - 8, metrics.height());
    painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop,
                     metrics.elidedText(m_label, Qt::ElideRight, textArea.width()));
}

void NavigationButton::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void NavigationButton::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void NavigationButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_isHovered = false;
        m_hoverProgress = 0;
    }
}
