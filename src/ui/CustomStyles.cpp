#include "ui/CustomStyles.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

struct SchemeColors {
    QColor window, primary, secondary, base, controlBackground, control, accent, red, tooltip;
};

// macOS-like system colours. The control colour is translucent, as it is there
// in the dark appearance, so a selected or hovered control drawn at 70–90 %
// over a control-coloured bar still stands out.
SchemeColors schemeColors(bool dark) {
    if (dark) {
        return {QColor(0x2b, 0x2b, 0x2d), QColor(0xe6, 0xe6, 0xe8), QColor(255, 255, 255, 140),
                QColor(0x1e, 0x1e, 0x1e), QColor(0x24, 0x24, 0x26), QColor(255, 255, 255, 34),
                QColor(0x0a, 0x84, 0xff), QColor(0xff, 0x45, 0x3a), QColor(0x3a, 0x3a, 0x3c)};
    }
    return {QColor(0xec, 0xec, 0xec), QColor(0x1d, 0x1d, 0x1f), QColor(0, 0, 0, 128),
            QColor(0xff, 0xff, 0xff), QColor(0xfa, 0xfa, 0xfa), QColor(0, 0, 0, 20),
            QColor(0x00, 0x7a, 0xff), QColor(0xff, 0x3b, 0x30), QColor(0xff, 0xff, 0xf0)};
}

struct TextStyleFont {
    CustomStyles::TextStyle style;
    int pixelSize;
    QFont::Weight weight;
};

// The text styles of the screens; sizes in pixels, as the popover's 370 × 650.
constexpr TextStyleFont textStyles[] = {
    {CustomStyles::TextStyle::title, 22, QFont::Normal},
    {CustomStyles::TextStyle::headline, 13, QFont::Bold},
    {CustomStyles::TextStyle::subheadline, 11, QFont::Normal},
    {CustomStyles::TextStyle::body, 13, QFont::Normal},
    {CustomStyles::TextStyle::footnote, 10, QFont::Normal},
    {CustomStyles::TextStyle::caption, 10, QFont::Normal},
    {CustomStyles::TextStyle::caption2, 9, QFont::Normal},
    {CustomStyles::TextStyle::title3, 15, QFont::Normal},
    {CustomStyles::TextStyle::callout, 12, QFont::Normal},
};

QColor over(const QColor& top, const QColor& bottom) {
    const qreal a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a), 1.0);
}

// Fusion draws buttons, tabs and scroll bars from the Button role and turns
// a translucent one into black; it gets the control colour laid over the
// window colour instead. Our own painting keeps the translucent colour.
QPalette withOpaqueButton(QPalette palette) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor button = palette.color(group, QPalette::Button);
        if (button.alpha() < 255) {
            palette.setColor(group, QPalette::Button,
                             over(button, palette.color(group, QPalette::Window)));
        }
    }
    return palette;
}

class Style : public QProxyStyle {
public:
    Style()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (!option) {
            return QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        withOpaqueButtonColor(option, [&](const QStyleOption* copy) {
            QProxyStyle::drawPrimitive(element, copy, painter, widget);
        });
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (!option) {
            return QProxyStyle::drawControl(element, option, painter, widget);
        }
        withOpaqueButtonColor(option, [&](const QStyleOption* copy) {
            QProxyStyle::drawControl(element, copy, painter, widget);
        });
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (!option) {
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        }
        withOpaqueButtonColor(option, [&](const QStyleOption* copy) {
            QProxyStyle::drawComplexControl(control, static_cast<const QStyleOptionComplex*>(copy),
                                            painter, widget);
        });
    }

private:
    // Calls `draw` with a copy of the option, of its own type (on the stack:
    // the option classes have no virtual destructor), with the opaque button colour.
    template <typename Draw>
    static void withOpaqueButtonColor(const QStyleOption* option, Draw&& draw) {
        const auto drawCopy = [&](auto copy) {
            copy.palette = withOpaqueButton(option->palette);
            draw(&copy);
        };
        if (auto* o = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionProgressBar*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
            drawCopy(*o);
        } else if (auto* o = qstyleoption_cast<const QStyleOptionComplex*>(option)) {
            drawCopy(*o);
        } else {
            drawCopy(*option);
        }
    }
};

// Keeps a widget's text in a tint of whatever scheme its palette has.
class TextTint : public QObject {
public:
    TextTint(QWidget* widget, CustomStyles::Tint tint)
        : QObject(widget)
        , m_tint(tint) {
        widget->installEventFilter(this);
        apply(widget);
    }
    void setTint(CustomStyles::Tint tint) {
        m_tint = tint;
        apply(static_cast<QWidget*>(parent()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) {
            apply(static_cast<QWidget*>(watched));
        }
        return false;
    }

private:
    void apply(QWidget* widget) {
        QPalette palette = widget->palette();
        const QColor wanted = CustomStyles::tint(palette, m_tint);
        // Setting the palette sends another PaletteChange; it then finds nothing to do.
        if (palette.color(QPalette::WindowText) != wanted) {
            palette.setColor(QPalette::WindowText, wanted);
            widget->setPalette(palette);
        }
        // Setting the role also sends a PaletteChange, even for the same role.
        if (widget->foregroundRole() != QPalette::WindowText) {
            widget->setForegroundRole(QPalette::WindowText);
        }
    }

    CustomStyles::Tint m_tint;
};

} // namespace

namespace CustomStyles {

QStyle* createStyle() {
    return new Style;
}

void installApplicationStyle(bool dark) {
    QApplication::setStyle(createStyle());
    QApplication::setPalette(palette(dark));
    QFont base = QApplication::font();
    base.setPixelSize(textStyles[3].pixelSize);
    QApplication::setFont(base);
}

QPalette palette(bool dark) {
    const SchemeColors c = schemeColors(dark);
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.primary);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.controlBackground);
    p.setColor(QPalette::Text, c.primary);
    p.setColor(QPalette::Button, c.control);
    p.setColor(QPalette::ButtonText, c.primary);
    p.setColor(QPalette::PlaceholderText, c.secondary);
    p.setColor(QPalette::Highlight, c.accent);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, c.accent);
    p.setColor(QPalette::LinkVisited, c.accent);
    p.setColor(QPalette::BrightText, c.red);
    p.setColor(QPalette::ToolTipBase, c.tooltip);
    p.setColor(QPalette::ToolTipText, c.primary);
    // Bevels Fusion derives its frames from.
    const QColor frame = dark ? QColor(0x50, 0x50, 0x52) : QColor(0xb8, 0xb8, 0xbc);
    p.setColor(QPalette::Light, dark ? QColor(0x48, 0x48, 0x4a) : Qt::white);
    p.setColor(QPalette::Midlight, dark ? QColor(0x3c, 0x3c, 0x3e) : QColor(0xe4, 0xe4, 0xe6));
    p.setColor(QPalette::Mid, frame);
    p.setColor(QPalette::Dark, dark ? QColor(0x18, 0x18, 0x18) : QColor(0x9a, 0x9a, 0x9e));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, dark ? 160 : 60));
    for (QPalette::ColorRole textRole :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, textRole, withOpacity(c.primary, 0.3));
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, withOpacity(c.accent, 0.4));
    p.setColor(QPalette::Disabled, QPalette::Base, c.base);
    return p;
}

bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

QPalette::ColorRole role(SystemColor color) {
    switch (color) {
    case SystemColor::primary:
        return QPalette::WindowText;
    case SystemColor::secondary:
        return QPalette::PlaceholderText;
    case SystemColor::control:
        return QPalette::Button;
    case SystemColor::textBackground:
        return QPalette::Base;
    case SystemColor::windowBackground:
        return QPalette::Window;
    case SystemColor::controlBackground:
        return QPalette::AlternateBase;
    case SystemColor::accent:
        return QPalette::Highlight;
    case SystemColor::red:
        return QPalette::BrightText;
    }
    return QPalette::WindowText;
}

QColor color(const QPalette& palette, SystemColor systemColor) {
    return palette.color(QPalette::Active, role(systemColor));
}

QColor color(const QWidget* widget, SystemColor systemColor) {
    return color(widget->palette(), systemColor);
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

QColor tint(const QPalette& palette, Tint tint) {
    const bool dark = isDark(palette);
    switch (tint) {
    case Tint::green:
        return dark ? QColor(0x30, 0xd1, 0x58) : QColor(0x28, 0xb4, 0x4f);
    case Tint::orange:
        return dark ? QColor(0xff, 0x9f, 0x0a) : QColor(0xf5, 0x8f, 0x00);
    case Tint::gray:
        return QColor(0x8e, 0x8e, 0x93);
    case Tint::blue:
        return color(palette, SystemColor::accent);
    }
    return color(palette, SystemColor::primary);
}

QColor tint(const QWidget* widget, Tint which) {
    return tint(widget->palette(), which);
}

void setTextTint(QWidget* widget, Tint tint) {
    for (QObject* child : widget->children()) {
        if (auto* existing = dynamic_cast<TextTint*>(child)) {
            existing->setTint(tint);
            return;
        }
    }
    new TextTint(widget, tint);
}

QFont font(TextStyle style) {
    QFont f = QApplication::font();
    for (const TextStyleFont& entry : textStyles) {
        if (entry.style == style) {
            f.setPixelSize(entry.pixelSize);
            f.setWeight(entry.weight);
            break;
        }
    }
    return f;
}

QFont font(TextStyle style, QFont::Weight weight) {
    QFont f = font(style);
    f.setWeight(weight);
    return f;
}

void setTextStyle(QWidget* widget, TextStyle style) {
    widget->setFont(font(style));
}

void setTextColor(QWidget* widget, SystemColor systemColor) {
    widget->setForegroundRole(role(systemColor));
}

void applyScheme(QWidget* window, bool dark) {
    window->setPalette(palette(dark));
}

bool showsFocusRing(const QWidget* widget) {
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void drawFocusRing(QPainter& painter, const QWidget* widget, const QRectF& rect, qreal radius,
                   qreal width) {
    if (!showsFocusRing(widget)) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(color(widget, SystemColor::accent), 0.6), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

} // namespace CustomStyles
