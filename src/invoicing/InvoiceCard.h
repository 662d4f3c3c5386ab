#pragma once

#include <QWidget>

class QVBoxLayout;

// A card of the invoice sheet: a vertical stack on the secondary colour at 5 %
// opacity with rounded corners of radius 8.
class InvoiceCard : public QWidget {
    Q_OBJECT
public:
    // `spacing` between the elements, `inset` around them.
    InvoiceCard(int spacing, int inset, QWidget* parent = nullptr);

    QVBoxLayout* stack() const { return m_stack; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_stack;
};

// A box with corners of `radius` in the secondary colour at `opacity`: filled
// (the customer's address block) or outlined 1 pixel wide (the notes editor).
class TintedBox : public QWidget {
    Q_OBJECT
public:
    enum class Style { filled, outlined };
    TintedBox(double opacity, int radius, Style style = Style::filled, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_opacity;
    int m_radius;
    Style m_style;
};
