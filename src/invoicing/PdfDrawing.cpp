#include "invoicing/PdfDrawing.h"

#include "invoicing/PdfTextLayout.h"

#include "platform/Clock.h"
#include "platform/Images.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A4 at 72 dots per inch: one device unit is one point.
constexpr int pointsPerInch = 72;
// 72 dpi as QImage keeps it (dots per metre, rounded back to 72 by Qt).
constexpr int dotsPerMeter72 = 2835;
// The longer side of the largest logo kept as it is (the logo picker's limit).
constexpr int largestLogo = 800;

QByteArray fixedDecimal(qint64 value, int digits) {
    return QByteArray::number(value).rightJustified(digits, '0');
}

} // namespace

// Text not yet handed to the painter: consecutive lines in one font and colour
// go to the page as one glyph run, which the PDF engine writes in one text
// object instead of one per line (the same glyphs at the same places).
struct PendingText {
    Pdf::TextLayout::Piece::Run run;
    QColor color;
};

struct PdfDocument::Target {
    bool images = false;
    double scale = 1;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    QImage page;
    QPainter painter;
    Pdf::TextLayout::Cache layouts;
    PendingText text;
};

PdfDocument::PdfDocument(ImagesTag)
    : m_target(std::make_unique<Target>()) {}

PdfDocument::PdfDocument(const std::optional<Pdf::Metadata>& metadata)
    : m_target(std::make_unique<Target>()) {
    m_metadata = metadata;
    Target& t = *m_target;
    if (!t.buffer.open(QIODevice::WriteOnly)) {
        return;
    }
    t.writer = std::make_unique<QPdfWriter>(&t.buffer);
    t.writer->setResolution(pointsPerInch);
    t.writer->setPageSize(QPageSize(QPageSize::A4));
    t.writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    if (metadata) {
        t.writer->setCreator(metadata->creator);
    }
    m_valid = true;
}

std::unique_ptr<PdfDocument> PdfDocument::forImages(double scale) {
    std::unique_ptr<PdfDocument> document(new PdfDocument(ImagesTag{}));
    document->m_target->images = true;
    document->m_target->scale = scale > 0 ? scale : 1;
    document->m_valid = true;
    return document;
}

PdfDocument::~PdfDocument() {
    if (m_target && m_target->painter.isActive()) {
        m_target->painter.end();
    }
}

void PdfDocument::beginPage() {
    if (!m_valid || m_finished) {
        return;
    }
    if (m_pageOpen) {
        endPage();
    }
    Target& t = *m_target;
    if (t.images) {
        const QSize size(int(std::ceil(pageWidth * t.scale)), int(std::ceil(pageHeight * t.scale)));
        t.page = QImage(size, QImage::Format_ARGB32_Premultiplied);
        t.page.setDotsPerMeterX(dotsPerMeter72);
        t.page.setDotsPerMeterY(dotsPerMeter72);
        t.page.fill(Qt::white);
        if (!t.painter.begin(&t.page)) {
            return;
        }
        t.painter.scale(t.scale, t.scale);
        t.painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                 QPainter::SmoothPixmapTransform);
    } else if (m_pageCount == 0) {
        // Beginning to paint opens the first page.
        if (!t.painter.begin(t.writer.get())) {
            m_valid = false;
            return;
        }
        t.painter.setRenderHint(QPainter::SmoothPixmapTransform);
    } else if (!t.writer->newPage()) {
        return;
    }
    m_pageOpen = true;
    ++m_pageCount;
}

void PdfDocument::endPage() {
    if (!m_pageOpen) {
        return;
    }
    flushText();
    m_pageOpen = false;
    Target& t = *m_target;
    if (t.images) {
        t.painter.end();
        m_images.append(t.page);
        t.page = QImage();
    }
}

QByteArray PdfDocument::finish() {
    if (!m_valid || m_finished) {
        return {};
    }
    endPage();
    m_finished = true;
    Target& t = *m_target;
    if (t.images) {
        return {};
    }
    if (m_pageCount == 0) {
        return {};
    }
    if (!t.painter.end()) {
        return {};
    }
    t.buffer.close();
    const QString producer = QStringLiteral("Qt " QT_VERSION_STR);
    const QDateTime now =
        QDateTime::fromMSecsSinceEpoch(qint64(Clock::now().unixSeconds() * 1000.0), Qt::UTC);
    const QString created =
        QStringLiteral("D:") + now.toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('Z');
    return Pdf::withInfoDictionary(t.buffer.data(), m_metadata, producer, created);
}

bool PdfDocument::canDraw() const {
    return m_valid && m_pageOpen && m_target->painter.isActive();
}

QRectF PdfDocument::toDevice(const QRectF& rect) const {
    return QRectF(rect.x(), pageHeight - rect.y() - rect.height(), rect.width(), rect.height());
}

double PdfDocument::lineHeight(const Pdf::TextStyle& style) {
    return Pdf::TextLayout::lineHeight(style.size, style.bold);
}

void PdfDocument::flushText() {
    PendingText& pending = m_target->text;
    if (pending.run.glyphs.isEmpty()) {
        return;
    }
    m_target->painter.setPen(pending.color);
    m_target->painter.drawGlyphRun(QPointF(0, 0), pending.run.glyphRun());
    pending.run.glyphs.clear();
    pending.run.positions.clear();
}

void PdfDocument::drawRuns(const Pdf::TextLayout::Piece& piece, const QPointF& origin,
                           const Pdf::TextStyle& style, bool batched) {
    QPainter& painter = m_target->painter;
    PendingText& pending = m_target->text;
    for (const Pdf::TextLayout::Piece::Run& run : piece.runs) {
        if (!batched) {
            painter.drawGlyphRun(origin, run.glyphRun());
            continue;
        }
        Pdf::TextLayout::Piece::Run& joined = pending.run;
        if (!joined.glyphs.isEmpty() &&
            (joined.fontNumber != run.fontNumber || pending.color != style.color ||
             joined.flags != run.flags)) {
            flushText();
        }
        if (joined.glyphs.isEmpty()) {
            joined.font = run.font;
            joined.fontNumber = run.fontNumber;
            joined.flags = run.flags;
            pending.color = style.color;
        }
        joined.glyphs += run.glyphs;
        for (const QPointF& position : run.positions) {
            joined.positions.append(origin + position);
        }
    }
    if (!m_lineObserver) {
        return;
    }
    for (const Pdf::TextLayout::Piece::Line& line : piece.lines) {
        // A line drawn leaves out the spaces it ends in.
        QString text = piece.text.mid(line.start, line.length);
        while (!text.isEmpty() && text.back().isSpace()) {
            text.chop(1);
        }
        m_lineObserver(Pdf::DrawnLine{text, Pdf::TextLayout::font(style.size, style.bold),
                                      style.color, origin + line.baseline, painter.transform()});
    }
}

void PdfDocument::drawPiece(const Pdf::TextLayout::Piece& piece, const QRectF& device,
                            const Pdf::TextStyle& style, bool overflows, double scale) {
    if (!overflows && scale == 1) {
        drawRuns(piece, device.topLeft(), style, true);
        return;
    }
    flushText();
    QPainter& painter = m_target->painter;
    painter.save();
    painter.setPen(style.color);
    if (overflows) {
        // A glyph wider than the rectangle: keep it inside all the same.
        painter.setClipRect(device, Qt::IntersectClip);
    }
    // A fitted text set smaller: scaled about the rectangle's corner.
    painter.translate(device.topLeft());
    painter.scale(scale, scale);
    drawRuns(piece, QPointF(0, 0), style, false);
    painter.restore();
}

void PdfDocument::drawText(const QString& text, const QRectF& rect, const Pdf::TextStyle& style) {
    if (!canDraw() || text.isEmpty()) {
        return;
    }
    // What drawing a piece needs, behind one reference: small enough for the
    // function to hold without an allocation.
    const struct {
        QRectF device;
        const Pdf::TextStyle& style;
    } at{toDevice(rect), style};
    Pdf::TextLayout::layOut(
        text, style, rect.width(), rect.height(),
        [this, &at](const Pdf::TextLayout::Piece& piece, bool overflows, double scale) {
            drawPiece(piece, at.device, at.style, overflows, scale);
        },
        &m_target->layouts);
}

void PdfDocument::drawText(const QString& text, const QPointF& point, const Pdf::TextStyle& style) {
    if (!canDraw() || text.isEmpty()) {
        return;
    }
    Pdf::TextStyle plain = style;
    plain.paragraph.reset();
    Pdf::TextLayout::Cache& layouts = m_target->layouts;
    const QSizeF size =
        Pdf::TextLayout::layOut(text, plain, std::nullopt, std::nullopt, {}, &layouts);
    const QPointF topLeft(point.x(), pageHeight - point.y() - size.height());
    Pdf::TextLayout::layOut(
        text, plain, std::nullopt, std::nullopt,
        [&](const Pdf::TextLayout::Piece& piece, bool, double) {
            drawRuns(piece, topLeft, style, true);
        },
        &layouts);
}

QSizeF PdfDocument::measure(const QString& text, const Pdf::TextStyle& style) {
    if (text.isEmpty()) {
        return QSizeF(0, 0);
    }
    Pdf::TextStyle plain = style;
    plain.paragraph.reset();
    return Pdf::TextLayout::layOut(text, plain, std::nullopt, std::nullopt, {});
}

QSizeF PdfDocument::measure(const QString& text, const Pdf::TextStyle& style, const QSizeF& box) {
    if (text.isEmpty()) {
        return QSizeF(0, 0);
    }
    return Pdf::TextLayout::layOut(text, style, box.width(), box.height(), {});
}

void PdfDocument::fillRect(const QRectF& rect, const QColor& color) {
    if (!canDraw()) {
        return;
    }
    flushText();
    m_target->painter.fillRect(toDevice(rect), color);
}

void PdfDocument::strokeLine(const QPointF& from, const QPointF& to, const QColor& color,
                             double width) {
    if (!canDraw()) {
        return;
    }
    flushText();
    QPainter& painter = m_target->painter;
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(from.x(), pageHeight - from.y()),
                     QPointF(to.x(), pageHeight - to.y()));
}

void PdfDocument::drawImage(const QImage& image, const QRectF& rect) {
    if (!canDraw() || image.isNull() || rect.isEmpty()) {
        return;
    }
    flushText();
    m_target->painter.drawImage(toDevice(rect), image);
}

std::optional<QImage> PdfDocument::decodeImage(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    // A large logo is decoded at most this large: drawn into a box of up to
    // that size it lands at the very size its own would give.
    const QImage image = Images::readData(bytes, [](const QSize& own) {
        return std::max(own.width(), own.height()) <= largestLogo
                   ? own
                   : own.scaled(largestLogo, largestLogo, Qt::KeepAspectRatio).expandedTo({1, 1});
    });
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return std::nullopt;
    }
    return image;
}

QSizeF PdfDocument::fittedSize(const QSizeF& natural, double box) {
    if (natural.width() <= box && natural.height() <= box) {
        return natural;
    }
    const double s = std::min(box / natural.width(), box / natural.height());
    return QSizeF(natural.width() * s, natural.height() * s);
}

namespace Pdf {

QByteArray stringLiteral(const QString& text) {
    const bool plainAscii = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() <= 0x7e;
    });
    QByteArray out;
    if (plainAscii) {
        out.reserve(text.size() + 2);
        out.append('(');
        for (QChar c : text) {
            const char ch = char(c.unicode());
            if (ch == '(' || ch == ')' || ch == '\\') {
                out.append('\\');
            }
            out.append(ch);
        }
        out.append(')');
        return out;
    }
    out.reserve(text.size() * 4 + 6);
    out.append("<FEFF");
    for (QChar c : text) {
        out.append(QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper());
    }
    out.append('>');
    return out;
}

QByteArray withInfoDictionary(const QByteArray& pdf, const std::optional<Metadata>& metadata,
                              const QString& producer, const QString& creationDate) {
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0) {
        return pdf;
    }
    const qsizetype trailerAt = pdf.lastIndexOf("trailer", startxref);
    if (trailerAt < 0) {
        return pdf;
    }
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startxref - trailerAt));
    const QString tail = QString::fromLatin1(pdf.mid(startxref + 9, 32));

    static const QRegularExpression sizePattern(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootPattern(QStringLiteral("/Root\\s+(\\d+)\\s+(\\d+)\\s+R"));
    static const QRegularExpression idPattern(QStringLiteral("/ID\\s*(\\[[^\\]]*\\])"));
    static const QRegularExpression numberPattern(QStringLiteral("^\\s*(\\d+)"));
    const auto size = sizePattern.match(trailer);
    const auto root = rootPattern.match(trailer);
    const auto previous = numberPattern.match(tail);
    if (!size.hasMatch() || !root.hasMatch() || !previous.hasMatch()) {
        return pdf;
    }
    const qint64 object = size.captured(1).toLongLong();
    const auto id = idPattern.match(trailer);

    QByteArray out = pdf;
    if (!out.endsWith('\n')) {
        out.append('\n');
    }
    const qint64 objectOffset = out.size();
    out.append(QByteArray::number(object)).append(" 0 obj\n<<\n");
    if (metadata) {
        out.append("/Creator ").append(stringLiteral(metadata->creator)).append('\n');
        out.append("/Author ").append(stringLiteral(metadata->author)).append('\n');
    }
    out.append("/Producer ").append(stringLiteral(producer)).append('\n');
    if (!creationDate.isEmpty()) {
        out.append("/CreationDate ").append(stringLiteral(creationDate)).append('\n');
    }
    out.append(">>\nendobj\n");

    const qint64 xrefOffset = out.size();
    out.append("xref\n").append(QByteArray::number(object)).append(" 1\n");
    // Each cross-reference entry is exactly 20 bytes, ending in CR LF.
    out.append(fixedDecimal(objectOffset, 10)).append(" 00000 n\r\n");
    out.append("trailer\n<<\n/Size ").append(QByteArray::number(object + 1)).append('\n');
    out.append("/Root ")
        .append(root.captured(1).toLatin1())
        .append(' ')
        .append(root.captured(2).toLatin1())
        .append(" R\n");
    out.append("/Info ").append(QByteArray::number(object)).append(" 0 R\n");
    out.append("/Prev ").append(previous.captured(1).toLatin1()).append('\n');
    if (id.hasMatch()) {
        out.append("/ID ").append(id.captured(1).toLatin1()).append('\n');
    }
    out.append(">>\nstartxref\n").append(QByteArray::number(xrefOffset)).append("\n%%EOF\n");
    return out;
}

} // namespace Pdf
