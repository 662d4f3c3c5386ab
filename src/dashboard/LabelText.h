#pragma once

#include "dashboard/DashboardFigures.h"

#include <QLabel>
#include <QString>
#include <QVariant>
#include <cmath>

// A tick sets every figure again. Only a text that changed costs a relayout
// and a repaint, and a figure is formatted again only when the value its text
// depends on changed: an ICU formatter costs tens of microseconds to make.
namespace LabelText {

inline void setIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}

// Sets the text `make()` unless the label's text was made from the same `key`.
template <typename Make> void setFrom(QLabel* label, const QVariant& key, Make make) {
    static const char* const keyProperty = "figureKey";
    if (label->property(keyProperty) == key) {
        return;
    }
    label->setProperty(keyProperty, key);
    setIfChanged(label, make());
}

// The hours-and-minutes text of a duration depends on its sign and its whole
// minutes only.
inline QVariant minutesKey(double seconds) {
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.0e15) {
        return QVariant(qint64(-1));
    }
    const qint64 minutes = qint64(std::trunc(std::fabs(seconds))) / 60;
    return QVariant((minutes << 1) | qint64(seconds < 0));
}

// A working time in hours and minutes.
inline void setDuration(QLabel* label, double seconds) {
    setFrom(label, minutesKey(seconds), [&] { return DashboardFigures::formatDuration(seconds); });
}

inline void setAmount(QLabel* label, double euros) {
    setFrom(label, euros, [&] { return DashboardFigures::formatCurrency(euros); });
}

} // namespace LabelText
