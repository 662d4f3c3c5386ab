#pragma once

#include "ui/CustomStyles.h"

#include <QAbstractButton>
#include <QPushButton>

// A filled button in the accent colour with white text (the prominent style
// of a sheet's main action). `large` gives the taller control size.
class ProminentButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ProminentButton(const QString& text, bool large = false, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_large;
    bool m_hovered = false;
};

// A text button without bezel in a system colour, optionally with a symbol in
// front of the text.
class PlainButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PlainButton(const QString& text,
                         CustomStyles::SystemColor color = CustomStyles::SystemColor::primary,
                         QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CustomStyles::SystemColor m_color;
    QString m_symbol;
};

// An ordinary push button whose text and symbol are drawn in a system colour
// (the red "Projekt löschen"); disabled, it greys out as any other.
class TintedPushButton : public QPushButton {
    Q_OBJECT
public:
    TintedPushButton(const QString& text, const QString& symbol, CustomStyles::SystemColor color,
                     QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTint();

    QString m_symbol;
    CustomStyles::SystemColor m_color;
    bool m_applying = false;
};

// An on/off switch without a visible label (give it an accessible name). A
// click, Space or an assistive tool's toggle turn it over and emit toggled().
class SwitchToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchToggle(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {32, 18}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
