#include "invoicing/PdfTextLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Pdf::TextLayout {

namespace {

// 72 dpi as QImage keeps it (dots per metre, rounded back to 72 by Qt).
constexpr int dotsPerMeter72 = 2835;
// Tolerance for sizes that come out of the same layout code again.
constexpr double slack = 0.001;
// Widths without a limit (text at a point, measuring).
constexpr double unlimitedWidth = 1.0e6;
// Steps of the search for the scale at which a wrapped text fits its box.
constexpr int fitSearchSteps = 12;
const QChar ellipsis(0x2026);

struct FontKey {
    double size;
    bool bold;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct FontEntry {
    QFont font;
    double lineHeight;
    double ascent;
};

const FontEntry& entryFor(double size, bool bold) {
    // The documents use a handful of fonts: a short list is the quickest to search.
    static std::vector<std::pair<FontKey, std::unique_ptr<FontEntry>>> cache;
    const FontKey key{size, bold};
    auto it = std::find_if(cache.begin(), cache.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it == cache.end()) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(size);
        font.setBold(bold);
        // Unhinted advances: the same metrics on every device, and widths
        // that scale exactly with the text.
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleHint(QFont::SansSerif);
        // Any letter spacing, even the neutral 100 %, makes Qt's shaper leave
        // out ligatures (kerning stays): "fi" stays two letters in the PDF's
        // text, so the documents can be searched and copied from.
        font.setLetterSpacing(QFont::PercentageSpacing, 100);
        const QFont forDevice(font, device());
        const QFontMetricsF metrics(forDevice, device());
        cache.emplace_back(key, std::make_unique<FontEntry>(
                                    FontEntry{forDevice, metrics.lineSpacing(), metrics.ascent()}));
        return *cache.back().second;
    }
    return *it->second;
}

// How a text is set in its box. A fitted text is laid out at its own size in
// a box enlarged by 1 / scale and drawn scaled down by `scale`: fonts come in
// whole pixel sizes only, a scale is exact.
struct Setting {
    double scale = 1;
    bool wraps = false;         // lines break to fit the width
    bool breaksInWords = true;  // a word wider than its line may break inside it
    bool keepsBaseline = false; // lines sit on the baselines the unscaled text has
    bool elides = false;        // what still does not fit ends in "…"
    // A wrapped paragraph that goes on below the box ends its last line in "…".
    bool marksCut = false;
};

struct Placed {
    QSizeF size; // in the box's units
    // Every line fits the width and the whole text fits the height.
    bool complete = true;
    // The scale the text needs on one line per paragraph (widest line).
    double oneLineScale = 1;
};

// One placed line, for setting it anew when it is elided.
struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    double indent = 0;
    double available = 0;
    double y = 0;
    bool cut = false; // the paragraph goes on below the box
};

double alignedX(Alignment alignment, double indent, double available, double natural) {
    switch (alignment) {
    case Alignment::Right:
        return indent + available - natural;
    case Alignment::Center:
        return indent + (available - natural) / 2;
    case Alignment::Left:
        break;
    }
    return indent;
}

// A number for each font glyph runs come in (the documents' own and the few
// that stand in for characters they lack).
int numberOf(const QRawFont& font) {
    static QList<QRawFont> fonts;
    qsizetype number = fonts.indexOf(font);
    if (number < 0) {
        number = fonts.size();
        fonts.append(font);
    }
    return int(number);
}

// The first `lineCount` lines of a finished layout (all when absent) as glyph
// runs, with where each line's text starts.
Piece pieceOf(const QString& text, const QTextLayout& layout,
              std::optional<int> lineCount = std::nullopt) {
    Piece piece;
    piece.text = text;
    for (int i = 0; i < lineCount.value_or(layout.lineCount()); ++i) {
        const QTextLine line = layout.lineAt(i);
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            piece.runs.append(
                Piece::Run{font, numberOf(font), run.flags(), run.glyphIndexes(), run.positions()});
        }
        piece.lines.append(Piece::Line{line.textStart(), line.textLength(),
                                       QPointF(line.x(), line.y() + line.ascent())});
    }
    return piece;
}

// Everything a paragraph's layout depends on besides its text: the style, the
// setting, the box and the line of the box it starts on.
struct Frame {
    double size = 10;
    bool bold = false;
    Alignment alignment = Alignment::Left;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    QTextOption::WrapMode wrapMode = QTextOption::NoWrap;
    bool limited = false; // the box has a width
    double width = 0;     // the box's, enlarged by 1 / scale
    double scale = 1;
    bool keepsBaseline = false;
    bool marksCut = false;
    std::optional<double> boxHeight;
    int firstLine = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};

// One paragraph laid out in its frame, with what the box needs to know of it.
struct LaidParagraph {
    Piece piece;
    QVarLengthArray<Line, 2> lines;
    bool overflows = false;  // a wrapped line is wider than its place
    bool complete = true;    // every line fits its width, and none is cut off below
    double widest = 0;       // indent and natural width of the widest line
    double widestNeeded = 0; // widest line over its available width
};

} // namespace

QGlyphRun Piece::Run::glyphRun() const {
    QGlyphRun run;
    run.setRawFont(font);
    run.setFlags(flags);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

namespace {

// The text of a line set on its own: from its start (the rest of its
// paragraph when the box cuts it), shortened to end in "…" where too long.
QString elidedLine(const QFontMetricsF& metrics, const QString& part, const Line& line) {
    const QString whole = line.cut ? part.mid(line.start) : part.mid(line.start, line.length);
    QString text = metrics.elidedText(whole, Qt::ElideRight, line.available);
    if (line.cut && !text.endsWith(ellipsis)) {
        // The rest of the paragraph happens to fit the width: the line ends
        // in "…" all the same, so nobody takes the cut text for the whole.
        QString shortened = text.trimmed();
        while (!shortened.isEmpty() &&
               metrics.horizontalAdvance(shortened + ellipsis) > line.available) {
            shortened.chop(1);
        }
        text = shortened + ellipsis;
    }
    return text;
}

// A line's text laid out on its own in the line's place.
Piece placedLine(const QString& text, const FontEntry& entry, Alignment alignment,
                 const Line& line) {
    QTextLayout layout(text, entry.font, device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine placed = layout.createLine();
    if (placed.isValid()) {
        placed.setLineWidth(unlimitedWidth);
        const double natural = std::min(placed.naturalTextWidth(), line.available);
        placed.setPosition(
            QPointF(alignedX(alignment, line.indent, line.available, natural), line.y));
    }
    layout.endLayout();
    return pieceOf(text, layout);
}

// Sets each line on its own, shortened to end in "…" where too long.
void drawElided(const QVarLengthArray<const LaidParagraph*, 4>& paragraphs, const FontEntry& entry,
                Alignment alignment, double scale, const Draw& draw) {
    const QFontMetricsF metrics(entry.font, device());
    for (const LaidParagraph* laid : paragraphs) {
        for (const Line& line : laid->lines) {
            const QString text = elidedLine(metrics, laid->piece.text, line);
            draw(placedLine(text, entry, alignment, line), false, scale);
        }
    }
}

size_t hashOf(QStringView text, const Frame& f) {
    return qHashMulti(0, text, f.size, f.bold, int(f.alignment), f.firstLineHeadIndent,
                      f.headIndent, int(f.wrapMode), f.width, f.scale, f.keepsBaseline, f.marksCut,
                      f.boxHeight.value_or(-1), f.firstLine);
}

// The hash goes with the key: finding an entry then looks into no other
// entry's text.
struct ParagraphKey {
    size_t hash;
    QString text;
    Frame frame;
};

// Looked up without a copy of the paragraph's text.
struct ParagraphView {
    size_t hash;
    QStringView text;
    const Frame& frame;
};

struct ParagraphKeyHash {
    using is_transparent = void;
    size_t operator()(const ParagraphView& key) const { return key.hash; }
    size_t operator()(const ParagraphKey& key) const { return key.hash; }
};

struct ParagraphKeyEqual {
    using is_transparent = void;
    static ParagraphView view(const ParagraphKey& key) { return {key.hash, key.text, key.frame}; }
    static ParagraphView view(const ParagraphView& key) { return key; }
    template <typename A, typename B> bool operator()(const A& a, const B& b) const {
        const ParagraphView x = view(a);
        const ParagraphView y = view(b);
        return x.hash == y.hash && x.frame == y.frame && x.text == y.text;
    }
};

// The top of line `index` in the box's units, and where it is placed before
// scaling.
double lineTop(const Frame& frame, const FontEntry& entry, int index) {
    return index * (frame.keepsBaseline ? entry.lineHeight : entry.lineHeight * frame.scale);
}
double placedY(const Frame& frame, const FontEntry& entry, int index) {
    if (!frame.keepsBaseline) {
        return index * entry.lineHeight;
    }
    return (lineTop(frame, entry, index) + entry.ascent) / frame.scale - entry.ascent;
}
bool fitsHeight(const Frame& frame, const FontEntry& entry, int index) {
    return !frame.boxHeight || lineTop(frame, entry, index) + entry.lineHeight * frame.scale <=
                                   *frame.boxHeight + slack;
}

// Breaks a paragraph into the lines that fit from its first line down.
LaidParagraph layOutParagraph(const QString& part, const Frame& frame) {
    const FontEntry& entry = entryFor(frame.size, frame.bold);
    LaidParagraph laid;
    QTextLayout layout(part, entry.font, device());
    QTextOption option;
    option.setWrapMode(frame.wrapMode);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const bool wraps = frame.wrapMode != QTextOption::NoWrap;
    int index = frame.firstLine;
    qsizetype end = 0;
    for (;;) {
        if (!fitsHeight(frame, entry, index)) {
            if (end < part.size()) {
                laid.complete = false;
                laid.lines.back().cut = true;
            }
            break;
        }
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        const bool first = laid.lines.empty();
        const double indent = first ? frame.firstLineHeadIndent : frame.headIndent;
        const double available =
            frame.limited ? std::max(0.0, frame.width - indent) : unlimitedWidth;
        line.setLineWidth(wraps ? available + slack : unlimitedWidth);
        const double natural = line.naturalTextWidth();
        double x = indent;
        if (frame.limited) {
            x = alignedX(frame.alignment, indent, available, natural);
            if (natural > available + slack) {
                laid.overflows = laid.overflows || wraps;
                laid.complete = false;
            }
            if (frame.width > 0) {
                laid.widestNeeded = std::max(laid.widestNeeded, (indent + natural) / frame.width);
            }
        }
        const double y = placedY(frame, entry, index);
        line.setPosition(QPointF(x, y));
        laid.lines.push_back(Line{line.textStart(), line.textLength(), indent, available, y});
        end = line.textStart() + line.textLength();
        laid.widest = std::max(laid.widest, indent + natural);
        ++index;
    }
    layout.endLayout();
    if (!frame.marksCut || laid.complete || !laid.lines.back().cut) {
        laid.piece = pieceOf(part, layout);
        return laid;
    }
    // The lines above the last as laid out, the last set anew to end in "…".
    const Line& last = laid.lines.back();
    laid.piece = pieceOf(part.left(last.start), layout, int(laid.lines.size()) - 1);
    const Piece cut = placedLine(elidedLine(QFontMetricsF(entry.font, device()), part, last), entry,
                                 frame.alignment, last);
    laid.piece.text += cut.text;
    laid.piece.runs += cut.runs;
    for (Piece::Line line : cut.lines) {
        line.start += last.start;
        laid.piece.lines.append(line);
    }
    return laid;
}

} // namespace

struct Cache::Paragraphs {
    std::unordered_map<ParagraphKey, LaidParagraph, ParagraphKeyHash, ParagraphKeyEqual> laid;
};

Cache::Cache()
    : m_paragraphs(std::make_unique<Paragraphs>()) {
    // Room for the texts of a long document without growing step by step.
    m_paragraphs->laid.reserve(4096);
}

Cache::~Cache() = default;

namespace {

// A document's distinct texts are far fewer than this; a document of
// thousands of distinct amounts starts afresh now and then instead of
// growing without end.
constexpr size_t largestCache = 20000;

// The paragraph laid out in its frame: from the cache when there is one, else
// into `own`.
const LaidParagraph& paragraphIn(Cache::Paragraphs* cache, const QString& text, QStringView part,
                                 const Frame& frame,
                                 std::vector<std::unique_ptr<LaidParagraph>>& own) {
    // The text itself when it is one paragraph: no copy.
    const auto partText = [&] { return part.size() == text.size() ? text : part.toString(); };
    if (!cache) {
        own.push_back(std::make_unique<LaidParagraph>(layOutParagraph(partText(), frame)));
        return *own.back();
    }
    const size_t hash = hashOf(part, frame);
    auto it = cache->laid.find(ParagraphView{hash, part, frame});
    if (it == cache->laid.end()) {
        const QString copy = partText();
        it = cache->laid.emplace(ParagraphKey{hash, copy, frame}, layOutParagraph(copy, frame))
                 .first;
    }
    return it->second;
}

// Lays the paragraphs out with one setting. `draw` is called only when the
// whole text fits or `drawAnyway` is set.
Placed layOutAt(const QString& text, const TextStyle& style, const Setting& setting,
                std::optional<double> boxWidth, std::optional<double> boxHeight, const Draw& draw,
                bool drawAnyway, Cache::Paragraphs* cache) {
    const FontEntry& entry = entryFor(style.size, style.bold);
    const double scale = setting.scale;
    const Paragraph paragraph = style.paragraph.value_or(Paragraph{});
    // Laid out in the box enlarged by 1 / scale.
    Frame frame;
    frame.size = style.size;
    frame.bold = style.bold;
    frame.alignment = paragraph.alignment;
    frame.firstLineHeadIndent = paragraph.firstLineHeadIndent;
    frame.headIndent = paragraph.headIndent;
    frame.limited = boxWidth.has_value();
    frame.width = frame.limited ? *boxWidth / scale : unlimitedWidth;
    frame.wrapMode = !(frame.limited && setting.wraps) ? QTextOption::NoWrap
                     : setting.breaksInWords           ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                       : QTextOption::WordWrap;
    frame.scale = scale;
    frame.keepsBaseline = setting.keepsBaseline;
    frame.marksCut = setting.marksCut && frame.wrapMode != QTextOption::NoWrap;
    frame.boxHeight = boxHeight;

    if (cache && cache->laid.size() > largestCache) {
        cache->laid.clear();
    }
    Placed placed;
    int index = 0;
    double widest = 0;
    double widestNeeded = 0; // widest line over its available width
    std::vector<std::unique_ptr<LaidParagraph>> own;
    QVarLengthArray<const LaidParagraph*, 4> laidOut;
    // Paragraph by paragraph, each ending at a line break or the text's end.
    for (qsizetype from = 0;;) {
        const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'), from);
        const bool last = lineBreak < 0;
        const QStringView part =
            QStringView(text).sliced(from, (last ? text.size() : lineBreak) - from);
        if (!fitsHeight(frame, entry, index)) {
            placed.complete = placed.complete && part.isEmpty() && last;
            break;
        }
        if (part.isEmpty()) {
            ++index; // a blank line keeps its place
        } else {
            frame.firstLine = index;
            const LaidParagraph& laid = paragraphIn(cache, text, part, frame, own);
            placed.complete = placed.complete && laid.complete;
            widest = std::max(widest, laid.widest);
            widestNeeded = std::max(widestNeeded, laid.widestNeeded);
            index += int(laid.lines.size());
            laidOut.append(&laid);
        }
        if (last) {
            break;
        }
        from = lineBreak + 1;
    }
    placed.size = QSizeF(widest * scale, lineTop(frame, entry, index));
    placed.oneLineScale = widestNeeded > 1 ? scale / widestNeeded : 1;
    if (!draw || (!placed.complete && !drawAnyway)) {
        return placed;
    }
    if (setting.elides && !placed.complete) {
        drawElided(laidOut, entry, paragraph.alignment, scale, draw);
        placed.size.setWidth(std::min(placed.size.width(), boxWidth.value_or(unlimitedWidth)));
        return placed;
    }
    for (const LaidParagraph* laid : laidOut) {
        draw(laid->piece, laid->overflows, scale);
    }
    return placed;
}

} // namespace

QPaintDevice* device() {
    static QImage image = [] {
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(dotsPerMeter72);
        device.setDotsPerMeterY(dotsPerMeter72);
        return device;
    }();
    return &image;
}

const QFont& font(double size, bool bold) {
    return entryFor(size, bold).font;
}

double lineHeight(double size, bool bold) {
    return entryFor(size, bold).lineHeight;
}

QSizeF layOut(const QString& text, const TextStyle& style, std::optional<double> boxWidth,
              std::optional<double> boxHeight, const Draw& draw, Cache* cache) {
    Cache::Paragraphs* const kept = cache ? &cache->paragraphs() : nullptr;
    const Paragraph paragraph = style.paragraph.value_or(Paragraph{});
    Setting setting;
    setting.wraps = paragraph.wraps;
    if (!paragraph.fits || !boxWidth) {
        setting.marksCut = true;
        return layOutAt(text, style, setting, boxWidth, boxHeight, draw, true, kept).size;
    }
    // Fitted: words stay whole; a one-line field keeps its baseline when set smaller.
    setting.breaksInWords = false;
    setting.keepsBaseline = !paragraph.wraps;
    const Placed own = layOutAt(text, style, setting, boxWidth, boxHeight, draw, false, kept);
    if (own.complete) {
        return own.size;
    }
    if (!paragraph.wraps) {
        // Widths scale exactly: the widest line decides.
        setting.scale = own.oneLineScale;
    } else {
        // The largest scale at which the wrapped text fits its box.
        double low = minimumFitScale;
        double high = 1;
        setting.scale = low;
        if (layOutAt(text, style, setting, boxWidth, boxHeight, {}, false, kept).complete) {
            for (int i = 0; i < fitSearchSteps; ++i) {
                setting.scale = (low + high) / 2;
                if (layOutAt(text, style, setting, boxWidth, boxHeight, {}, false, kept).complete) {
                    low = setting.scale;
                } else {
                    high = setting.scale;
                }
            }
        }
        setting.scale = low;
    }
    setting.elides = paragraph.elides && setting.scale < minimumFitScale + slack;
    setting.scale = std::max(setting.scale, minimumFitScale);
    return layOutAt(text, style, setting, boxWidth, boxHeight, draw, true, kept).size;
}

} // namespace Pdf::TextLayout
