#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

// A container drawn as a rounded rectangle: a fill and an optional border
// line, both chosen from the widget itself when painted, so they follow the
// colour scheme (cards, hints, the archive's opened rows).
class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    using Color = std::function<QColor(const QWidget*)>;

    RoundedPanel(qreal radius, Color fill, QWidget* parent = nullptr);

    // A line 1 point wide along the same corners.
    void setBorder(Color border);
    QColor fillColor() const { return m_fill(this); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    Color m_fill;
    Color m_border;
};
