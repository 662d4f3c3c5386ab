#pragma once

#include <QLabel>
#include <QString>

// A tick sets every figure again; only a text that changed costs a relayout and a repaint.
inline void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}
