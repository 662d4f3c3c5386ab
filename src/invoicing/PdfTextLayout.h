#pragma once

#include "invoicing/PdfDrawing.h"

#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QFont;
class QPaintDevice;
class QTextLayout;

// How the drawing layer sets text: fonts, line heights and the layout of a
// text in a box. Internal to PdfDocument; every layout is made against one
// 72 dpi device, so pages drawn into a PDF and into images break alike.
namespace Pdf::TextLayout {

QPaintDevice* device();
const QFont& font(double size, bool bold);
double lineHeight(double size, bool bold);

// Called once per laid-out piece, with its lines placed relative to the box's
// top-left corner before they are scaled by `scale` about it; `overflows` when
// a line is wider than the box.
using Draw = std::function<void(const QTextLayout& layout, bool overflows, double scale)>;

// Lays the text out in a box of the given width and height (either may be
// unlimited) and returns the widest line and the height used. A paragraph
// style that fits the text picks the size here (see Paragraph::fits).
QSizeF layOut(const QString& text, const TextStyle& style, std::optional<double> boxWidth,
              std::optional<double> boxHeight, const Draw& draw);

} // namespace Pdf::TextLayout
