#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "ui/CustomStyles.h"

// The system symbols the screens name ("timer", "trash", ...), drawn from
// vendored SVG files and tinted to any colour at any size.
namespace Icons {

// The resource path of a symbol's SVG, or an empty string for an unknown name.
QString fileFor(const QString& symbol);
QStringList symbols();

// `symbol` tinted to `color` in a square of `size` logical pixels. `bold`
// draws outline symbols with a heavier stroke (the semibold weight).
// An unknown symbol gives a transparent pixmap.
QPixmap pixmap(const QString& symbol, const QColor& color, int size, qreal devicePixelRatio = 1.0,
               bool bold = false);
QIcon icon(const QString& symbol, const QColor& color, int size);

// The application's own icon.
QIcon applicationIcon();

} // namespace Icons

// A symbol drawn in a system colour of the widget's palette, so it follows the
// colour scheme.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    explicit SymbolView(const QString& symbol, int size = 16,
                        CustomStyles::SystemColor color = CustomStyles::SystemColor::primary,
                        QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    void setColor(CustomStyles::SystemColor color);
    void setOpacity(double opacity);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_size;
    CustomStyles::SystemColor m_color;
    double m_opacity = 1.0;
};

// A borderless button that shows only a symbol; its tooltip is its accessible name.
class SymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SymbolButton(const QString& symbol, int symbolSize = 16,
                          CustomStyles::SystemColor color = CustomStyles::SystemColor::primary,
                          QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    void setColor(CustomStyles::SystemColor color);
    void setOpacity(double opacity);
    // The clickable square around the symbol.
    void setFrameSize(int size);
    void setToolTipText(const QString& text);
    QSize sizeHint() const override { return {m_frame, m_frame}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_symbolSize;
    int m_frame;
    CustomStyles::SystemColor m_color;
    double m_opacity = 1.0;
};
