#pragma once

#include "invoicing/PdfDrawing.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QSizeF>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <optional>

class QFont;
class QPaintDevice;

// How the drawing layer sets text: fonts, line heights and the layout of a
// text in a box. Internal to PdfDocument; every layout is made against one
// 72 dpi device, so pages drawn into a PDF and into images break alike.
namespace Pdf::TextLayout {

QPaintDevice* device();
const QFont& font(double size, bool bold);
double lineHeight(double size, bool bold);

// A paragraph's lines as they are drawn, placed relative to the box's top-left
// corner. Drawing the glyph runs at that corner gives exactly what drawing the
// QTextLayout they come from would.
struct Piece {
    // One glyph run, kept as its parts: drawing adds them to the text waiting
    // to be drawn without taking the run apart each time.
    struct Run {
        QRawFont font;
        int fontNumber = 0; // the same for the same font, quicker to compare
        QGlyphRun::GlyphRunFlags flags;
        QList<quint32> glyphs;
        QList<QPointF> positions;

        QGlyphRun glyphRun() const;
    };

    QString text;
    QList<Run> runs;
    struct Line {
        qsizetype start = 0;
        qsizetype length = 0;
        QPointF baseline; // where the line's text starts
    };
    QVarLengthArray<Line, 2> lines;
};

// The paragraphs one document has laid out, each with its style, box and
// place in the box: a long document repeats most of its cell texts (a few
// task names, the days of a year, the clock times), and each is shaped and
// broken into lines once.
class Cache {
public:
    Cache();
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    struct Paragraphs; // what is kept, known to the layout code only
    Paragraphs& paragraphs() { return *m_paragraphs; }

private:
    std::unique_ptr<Paragraphs> m_paragraphs;
};

// Called once per laid-out piece, before it is scaled by `scale` about the
// box's corner; `overflows` when a line is wider than the box.
using Draw = std::function<void(const Piece& piece, bool overflows, double scale)>;

// Lays the text out in a box of the given width and height (either may be
// unlimited) and returns the widest line and the height used. A paragraph
// style that fits the text picks the size here (see Paragraph::fits). With a
// cache, paragraphs laid out before are drawn again as they were.
QSizeF layOut(const QString& text, const TextStyle& style, std::optional<double> boxWidth,
              std::optional<double> boxHeight, const Draw& draw, Cache* cache = nullptr);

} // namespace Pdf::TextLayout
