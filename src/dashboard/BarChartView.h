#pragma once

#include "ui/CustomStyles.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

// A bar chart painted with QPainter: one bar per category, filled with a
// gradient of a tint and rounded, over a value axis with evenly spaced marks,
// grid lines and labels, and the categories' labels below. Lines and bar edges
// sit on whole device pixels, so the chart stays sharp at any pixel ratio.
class BarChartView : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        QString label;
        double value = 0;
        friend bool operator==(const Bar&, const Bar&) = default;
    };
    enum class AxisSide { leading, trailing };
    using ValueFormat = std::function<QString(double)>;

    explicit BarChartView(CustomStyles::Tint tint, QWidget* parent = nullptr);

    // Repaints only when the bars changed.
    void setBars(const QList<Bar>& bars);
    const QList<Bar>& bars() const { return m_bars; }
    // The text of a value-axis mark; by default the number in de_DE.
    void setValueFormat(ValueFormat format);
    // Steps of the value axis below one unit, as counts of 1/perUnit (minutes
    // of an hour: {1, 2, 5, 10, 15, 30} and 60), so that marks fall on what
    // their labels can say; from one unit on, the decimal steps.
    void setValueSteps(QList<int> steps, int perUnit);
    void setValueAxisSide(AxisSide side);

    // The marks of the value axis, lowest first, and their labels.
    QList<double> valueMarks() const;
    QStringList valueAxisLabels() const;
    // Where bars and grid lines are drawn, and each bar, in widget coordinates.
    QRectF plotRect() const;
    QRectF barRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Evenly spaced marks that span 0 and every value, about four steps: the
    // smallest of `steps` / perUnit that is large enough, else 1, 2, 2.5 or 5
    // times a power of ten; 0 to 1 when all are 0.
    static QList<double> marksFor(const QList<double>& values, const QList<int>& steps = {},
                                  int perUnit = 1);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void recomputeMarks();
    double yFor(double value) const;
    QRectF barRect(int index, double dpr) const;
    QFont labelFont() const;

    CustomStyles::Tint m_tint;
    QList<Bar> m_bars;
    QList<double> m_marks;
    QStringList m_markLabels;
    ValueFormat m_format;
    QList<int> m_steps;
    int m_perUnit = 1;
    AxisSide m_side = AxisSide::trailing;
};
