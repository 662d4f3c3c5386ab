#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

// A container that paints a rounded background in a colour taken from its
// palette at paint time, so it follows the colour scheme; optionally with the
// soft shadow of the dashboard's cards, for which it keeps a margin.
class DashboardPanel : public QWidget {
    Q_OBJECT
public:
    using Fill = std::function<QColor(const QWidget*)>;

    DashboardPanel(Fill fill, qreal cornerRadius, bool shadow = false, QWidget* parent = nullptr);

    // The rounded area inside the shadow's margin.
    QRectF panelRect() const;
    QColor fillColor() const { return m_fill(this); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fill m_fill;
    qreal m_radius;
    bool m_shadow;
};
