#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QPainter;
class QRectF;

class QStyle;
class QWidget;

// The look of every screen in one place: Fusion with a light and a dark
// palette, the system colours the screens name mapped to palette roles, and
// the text styles as one table of fonts.
namespace CustomStyles {

enum class SystemColor {
    primary,           // label text
    secondary,         // secondary label text
    control,           // controls and the navigation bar
    textBackground,    // text fields and list rows
    windowBackground,  // behind a window's content
    controlBackground, // behind grouped content (cards of the settings)
    accent,            // blue
    red,
};

enum class TextStyle {
    title,
    headline,
    subheadline,
    body,
    footnote,
    caption,
    caption2,
    title3,
    callout,
};

// Colours the screens name beside the palette roles; each scheme has its own
// shade. Blue is the accent colour.
enum class Tint { green, orange, gray, blue };

// Fusion, drawing its buttons, tabs and scroll bars with an opaque control colour.
QStyle* createStyle();
// That style and the application's palette (light or dark, as the desktop prefers).
void installApplicationStyle(bool dark);

QPalette palette(bool dark);
bool isDark(const QPalette& palette);

// The palette role each system colour is kept in.
QPalette::ColorRole role(SystemColor color);
QColor color(const QPalette& palette, SystemColor color);
QColor color(const QWidget* widget, SystemColor color);
// `color` at the given opacity (multiplied with its own alpha).
QColor withOpacity(QColor color, double opacity);

// A tint in the shade of the palette's scheme (light or dark).
QColor tint(const QPalette& palette, Tint tint);
QColor tint(const QWidget* widget, Tint tint);
// Sets the text colour of a label-like widget to a tint; it follows later
// changes of the scheme.
void setTextTint(QWidget* widget, Tint tint);

QFont font(TextStyle style);
// `style`'s font with another weight.
QFont font(TextStyle style, QFont::Weight weight);
// Sets the font of `widget` to a text style.
void setTextStyle(QWidget* widget, TextStyle style);
// Sets the text colour of a label-like widget to a system colour; it follows
// later palette changes of its window.
void setTextColor(QWidget* widget, SystemColor color);

// Whether `widget` shows that it holds the keyboard: it has the focus and the
// focus has been moved with the keyboard in its window, as Qt's own controls
// decide. A focus that a click or a closed sheet left behind draws no ring.
bool showsFocusRing(const QWidget* widget);
// The accent-coloured ring of a control drawn by hand, inside `rect`, when
// showsFocusRing(widget).
void drawFocusRing(QPainter& painter, const QWidget* widget, const QRectF& rect, qreal radius,
                   qreal width = 1.5);

// The popover (and its sheets) follow the colour scheme setting: sets the
// palette of `window`; child widgets and the windows it opens inherit it.
void applyScheme(QWidget* window, bool dark);

} // namespace CustomStyles
