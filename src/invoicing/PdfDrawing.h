#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>

namespace Pdf {

// The only colours the documents use.
namespace Colors {
inline const QColor black = QColor::fromRgbF(0, 0, 0);
inline const QColor white = QColor::fromRgbF(1, 1, 1);
inline const QColor gray = QColor::fromRgbF(0.5, 0.5, 0.5);
inline const QColor darkGray = QColor::fromRgbF(0.2, 0.2, 0.2);
inline const QColor lightGray = QColor::fromRgbF(0.95, 0.95, 0.95);
} // namespace Colors

enum class Alignment { Left, Center, Right };

struct Paragraph {
    Alignment alignment = Alignment::Left;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    // False: each paragraph stays one line, aligned in the rectangle even when
    // it is wider.
    bool wraps = true;
    // The text keeps inside its rectangle and is never broken inside a word:
    // when it needs more room (a wider line, or more lines than the rectangle
    // holds) it is set smaller, down to minimumFitScale of its size, and what
    // still does not fit ends in "…". A one-line field (wraps false) keeps its
    // baseline when set smaller.
    bool fits = false;
    // False: a fitted text that does not fit even at the smallest size is
    // drawn whole at that size, aligned as it is (an amount never loses digits).
    bool elides = true;
};

// The smallest a fitted text is set, as a fraction of its style's size.
inline constexpr double minimumFitScale = 0.7;

// Text is always set in DejaVu Sans, so it breaks the same way on every machine.
struct TextStyle {
    double size = 10;
    bool bold = false;
    QColor color = Colors::black;
    // Absent: left aligned, no indents.
    std::optional<Paragraph> paragraph;
};

struct Metadata {
    QString creator;
    QString author;
};

// A line of text as a document draws it: in device coordinates (y downward),
// its baseline's start under the painter's transform.
struct DrawnLine {
    QString text;
    QFont font;
    QColor color;
    QPointF baseline;
    QTransform transform;
};

namespace TextLayout {
struct Piece;
}

} // namespace Pdf

// A4 pages drawn with QPainter, either into an in-memory PDF or into one image
// per page (tests draw the very same pages into images). Callers work in page
// points with the origin at the lower left and y growing upward; the flip to
// QPainter's coordinates happens only here.
class PdfDocument {
public:
    static constexpr double pageWidth = 595;
    static constexpr double pageHeight = 842;

    // A PDF document; Creator and Author go into its Info dictionary.
    explicit PdfDocument(const std::optional<Pdf::Metadata>& metadata = std::nullopt);
    // Pages rendered as images, `scale` pixels per point, white background.
    static std::unique_ptr<PdfDocument> forImages(double scale);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // False when the document could not be made; then nothing is drawn.
    bool isValid() const { return m_valid; }

    void beginPage();
    void endPage();
    int pageCount() const { return m_pageCount; }

    // Told of every line of text drawn from now on (a benchmark draws the very
    // same lines with nothing but QPainter::drawText).
    void observeLines(std::function<void(const Pdf::DrawnLine&)> observer) {
        m_lineObserver = std::move(observer);
    }

    // Ends the document and returns the PDF's bytes (empty for an image
    // document or when the document could not be made).
    QByteArray finish();
    // The pages of an image document, in order (finished pages only).
    const QList<QImage>& pageImages() const { return m_images; }

    // Lines break at word boundaries to fit the rectangle's width (less the
    // indents); the first line's top touches the upper edge; lines that would
    // reach below the lower edge are left out.
    void drawText(const QString& text, const QRectF& rect, const Pdf::TextStyle& style);
    // Without a width limit; the text's box has its lower-left corner at `point`.
    void drawText(const QString& text, const QPointF& point, const Pdf::TextStyle& style);
    // Width and height of the text laid out without a width limit.
    static QSizeF measure(const QString& text, const Pdf::TextStyle& style);
    // Width of the widest line and height of the lines the text takes when
    // drawn into a rectangle of the given size.
    static QSizeF measure(const QString& text, const Pdf::TextStyle& style, const QSizeF& box);
    static double lineHeight(const Pdf::TextStyle& style);

    void fillRect(const QRectF& rect, const QColor& color);
    void strokeLine(const QPointF& from, const QPointF& to, const QColor& color, double width);
    // The whole image scaled to fill the rectangle.
    void drawImage(const QImage& image, const QRectF& rect);

    // An image with its natural size (pixels taken as points), or nothing when
    // the bytes are no image. Decoding stays within Qt's allocation limit; an
    // image larger than 800 on its longer side comes reduced to 800, which
    // fits into any box up to that size exactly as its own size would.
    static std::optional<QImage> decodeImage(const QByteArray& bytes);
    // The size a logo is drawn at in a square box: never enlarged, else scaled
    // down to fit with its proportions kept.
    static QSizeF fittedSize(const QSizeF& natural, double box);

private:
    struct Target;
    struct ImagesTag {};
    explicit PdfDocument(ImagesTag);
    QRectF toDevice(const QRectF& rect) const;
    bool canDraw() const;
    // A laid-out piece of text at `origin`, in device coordinates; `batched`
    // joins it to the text waiting to be drawn.
    void drawRuns(const Pdf::TextLayout::Piece& piece, const QPointF& origin,
                  const Pdf::TextStyle& style, bool batched);
    // Draws the text waiting: before anything else is drawn over it.
    void flushText();
    // A piece laid out for the rectangle `device`: scaled about its corner
    // when set smaller, kept inside it when a line is wider.
    void drawPiece(const Pdf::TextLayout::Piece& piece, const QRectF& device,
                   const Pdf::TextStyle& style, bool overflows, double scale);

    std::unique_ptr<Target> m_target;
    std::optional<Pdf::Metadata> m_metadata;
    std::function<void(const Pdf::DrawnLine&)> m_lineObserver;
    QList<QImage> m_images;
    bool m_valid = false;
    bool m_pageOpen = false;
    bool m_finished = false;
    int m_pageCount = 0;
};

namespace Pdf {

// Appends an incremental update to a finished PDF: a complete new Info
// dictionary (Creator and Author when given, Producer, CreationDate), a
// one-entry cross-reference section for it and a trailer pointing back at the
// original one. Returns the input unchanged when its trailer cannot be read.
QByteArray withInfoDictionary(const QByteArray& pdf, const std::optional<Metadata>& metadata,
                              const QString& producer, const QString& creationDate);

// A PDF text string: a literal "(...)" with the special characters escaped
// for printable ASCII, otherwise UTF-16BE with a byte-order mark as hex.
QByteArray stringLiteral(const QString& text);

} // namespace Pdf
