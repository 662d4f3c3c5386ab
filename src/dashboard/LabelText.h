#pragma once

#include <QLabel>
#include <QString>

namespace LabelText {

// A tick sets every figure again; only a text that changed costs a relayout and a repaint.
inline void setIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}

} // namespace LabelText
