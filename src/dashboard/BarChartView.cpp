#include "dashboard/BarChartView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

using CustomStyles::SystemColor;

namespace {

constexpr double labelGap = 6;
constexpr double maxBarWidth = 48;
constexpr double barShare = 0.6; // of a category's band
constexpr double cornerRadius = 4;

double powerOfTen(int exponent) {
    return std::pow(10.0, std::abs(exponent));
}

// i × m × 10^exponent, dividing for negative exponents so that 0.7 is 0.7
// and not 0.7000000000000001.
double scaled(qint64 i, double m, int exponent) {
    return exponent >= 0 ? double(i) * m * powerOfTen(exponent)
                         : double(i) * m / powerOfTen(exponent);
}

// Whole device pixels: the centre of a line `deviceWidth` pixels wide near `y`.
double crispCentre(double y, double dpr, int deviceWidth) {
    const double first = std::round(y * dpr - deviceWidth / 2.0);
    return (first + deviceWidth / 2.0) / dpr;
}

double snapped(double v, double dpr) {
    return std::round(v * dpr) / dpr;
}

// The fewest decimals (up to six) that show every mark exactly.
int decimalsFor(const QList<double>& marks) {
    for (int decimals = 0; decimals < 6; ++decimals) {
        const double factor = std::pow(10.0, decimals);
        const bool exact = std::all_of(marks.begin(), marks.end(), [&](double mark) {
            const double v = mark * factor;
            return std::fabs(v - std::round(v)) < 1e-6 * std::max(1.0, std::fabs(v));
        });
        if (exact) {
            return decimals;
        }
    }
    return 6;
}

} // namespace

BarChartView::BarChartView(CustomStyles::Tint tint, QWidget* parent)
    : QWidget(parent)
    , m_tint(tint) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    recomputeMarks();
}

void BarChartView::setBars(const QList<Bar>& bars) {
    if (bars == m_bars) {
        return;
    }
    m_bars = bars;
    recomputeMarks();
    update();
}

void BarChartView::setValueFormat(ValueFormat format) {
    m_format = std::move(format);
    recomputeMarks();
    update();
}

void BarChartView::setValueSteps(QList<int> steps, int perUnit) {
    m_steps = std::move(steps);
    m_perUnit = std::max(1, perUnit);
    recomputeMarks();
    update();
}

void BarChartView::setValueAxisSide(AxisSide side) {
    m_side = side;
    update();
}

QList<double> BarChartView::valueMarks() const {
    return m_marks;
}

QStringList BarChartView::valueAxisLabels() const {
    return m_markLabels;
}

QList<double> BarChartView::marksFor(const QList<double>& values, const QList<int>& steps,
                                     int perUnit) {
    double low = 0;
    double high = 0;
    for (double value : values) {
        if (std::isfinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    if (!(high > low)) {
        high = low + 1;
    }
    // About four steps between the lowest and the highest mark.
    const double raw = (high - low) / 4;
    if (!std::isfinite(raw)) {
        return {low, high};
    }
    for (int parts : steps) {
        if (double(parts) / perUnit >= raw * (1 - 1e-12)) {
            // Counted in parts and divided once: 45/60 is exactly what 45 minutes say.
            const qint64 first = qint64(std::floor(low * perUnit / parts + 1e-9));
            const qint64 last = qint64(std::ceil(high * perUnit / parts - 1e-9));
            QList<double> marks;
            for (qint64 i = first; i <= last; ++i) {
                marks.append(double(i * parts) / perUnit);
            }
            return marks;
        }
    }
    const int exponent = int(std::floor(std::log10(raw)));
    double multiple = 10;
    for (double m : {1.0, 2.0, 2.5, 5.0}) {
        if (scaled(1, m, exponent) >= raw * (1 - 1e-12)) {
            multiple = m;
            break;
        }
    }
    const double step = scaled(1, multiple, exponent);
    const qint64 first = qint64(std::floor(low / step + 1e-9));
    const qint64 last = qint64(std::ceil(high / step - 1e-9));
    QList<double> marks;
    for (qint64 i = first; i <= last; ++i) {
        marks.append(scaled(i, multiple, exponent));
    }
    return marks;
}

void BarChartView::recomputeMarks() {
    QList<double> values;
    values.reserve(m_bars.size());
    for (const Bar& bar : m_bars) {
        values.append(bar.value);
    }
    m_marks = marksFor(values, m_steps, m_perUnit);
    m_markLabels.clear();
    const int decimals = decimalsFor(m_marks);
    const QLocale german(QLocale::German, QLocale::Germany);
    for (double mark : m_marks) {
        m_markLabels.append(m_format ? m_format(mark) : german.toString(mark, 'f', decimals));
    }
    updateGeometry();
}

QFont BarChartView::labelFont() const {
    return CustomStyles::font(CustomStyles::TextStyle::caption2);
}

QRectF BarChartView::plotRect() const {
    const QFontMetricsF metrics(labelFont());
    double labelWidth = 0;
    for (const QString& label : m_markLabels) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    }
    labelWidth += labelGap;
    // Half a line above for the top label, a line and a gap below for the categories.
    const double top = std::ceil(metrics.height() / 2);
    const double bottom = height() - std::ceil(metrics.height() + labelGap);
    const double left = m_side == AxisSide::leading ? std::ceil(labelWidth) : 0;
    const double right = width() - (m_side == AxisSide::trailing ? std::ceil(labelWidth) : 0);
    return QRectF(QPointF(left, top), QPointF(std::max(left, right), std::max(top, bottom)));
}

double BarChartView::yFor(double value) const {
    const QRectF plot = plotRect();
    const double low = m_marks.first();
    const double high = m_marks.last();
    return plot.bottom() - (value - low) / (high - low) * plot.height();
}

QRectF BarChartView::barRect(int index) const {
    return barRect(index, devicePixelRatioF());
}

QRectF BarChartView::barRect(int index, double dpr) const {
    if (index < 0 || index >= m_bars.size()) {
        return {};
    }
    const QRectF plot = plotRect();
    const double band = plot.width() / m_bars.size();
    const double barWidth = std::min(maxBarWidth, band * barShare);
    const double centre = plot.left() + band * (index + 0.5);
    const double value = std::isfinite(m_bars[index].value) ? m_bars[index].value : 0;
    const double left = snapped(centre - barWidth / 2, dpr);
    const double right = snapped(centre + barWidth / 2, dpr);
    const double top = snapped(yFor(std::max(value, 0.0)), dpr);
    const double bottom = snapped(yFor(std::min(value, 0.0)), dpr);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QSize BarChartView::sizeHint() const {
    return {300, 120};
}

QSize BarChartView::minimumSizeHint() const {
    return {120, 60};
}

void BarChartView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        update();
    }
}

void BarChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The device's pixel ratio, also when the chart is rendered into an image.
    const double dpr = std::max(1e-3, std::fabs(painter.deviceTransform().m11()));
    const QRectF plot = plotRect();
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    const QColor secondary = CustomStyles::color(this, SystemColor::secondary);

    // Grid lines, one device pixel per whole pixel ratio, on whole pixels;
    // filled as rectangles, which the raster engine does without stroking.
    const int lineWidth = std::max(1, int(std::round(dpr)));
    const QColor grid = CustomStyles::withOpacity(secondary, 0.35);
    for (double mark : m_marks) {
        const double centre = crispCentre(yFor(mark), dpr, lineWidth);
        painter.fillRect(
            QRectF(plot.left(), centre - lineWidth / (2 * dpr), plot.width(), lineWidth / dpr),
            grid);
    }

    painter.setFont(font);
    painter.setPen(secondary);
    for (qsizetype i = 0; i < m_marks.size(); ++i) {
        const double y = yFor(m_marks[i]);
        const QRectF box =
            m_side == AxisSide::trailing
                ? QRectF(plot.right() + labelGap, y - metrics.height() / 2,
                         width() - plot.right() - labelGap, metrics.height())
                : QRectF(0, y - metrics.height() / 2, plot.left() - labelGap, metrics.height());
        painter.drawText(
            box, Qt::AlignVCenter | (m_side == AxisSide::trailing ? Qt::AlignLeft : Qt::AlignRight),
            m_markLabels[i]);
    }

    // Category labels under their bands.
    const double band = m_bars.isEmpty() ? 0 : plot.width() / m_bars.size();
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        const QRectF box(plot.left() + band * i, plot.bottom() + labelGap / 2, band,
                         metrics.height());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                         metrics.elidedText(m_bars[i].label, Qt::ElideRight, band));
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor base = CustomStyles::tint(this, m_tint);
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        const QRectF bar = barRect(int(i), dpr);
        if (bar.height() <= 0 || bar.width() <= 0) {
            continue;
        }
        QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
        gradient.setColorAt(0, base.lighter(125));
        gradient.setColorAt(1, base);
        const double radius = std::min({cornerRadius, bar.width() / 2, bar.height() / 2});
        QPainterPath path;
        path.addRoundedRect(bar, radius, radius);
        painter.fillPath(path, gradient);
    }
}
