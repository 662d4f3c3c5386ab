#pragma once

#include <QString>

// Texts made from what the user typed, shown where Qt would read them otherwise.
namespace Text {

// A name on a tab, button or menu entry: "&" stays a character instead of
// marking a shortcut ("A & B" would read "A  B").
QString mnemonicEscaped(const QString& text);
// `text` for a place that has one line: line breaks and tabs become blanks.
QString oneLine(const QString& text);
// A tooltip that shows `text` as typed, even when it looks like rich text.
QString plainToolTip(const QString& text);

} // namespace Text
