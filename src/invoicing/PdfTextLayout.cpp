#include "invoicing/PdfTextLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <memory>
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
size_t qHash(const FontKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.size, key.bold);
}

struct FontEntry {
    QFont font;
    double lineHeight;
    double ascent;
};

const FontEntry& entryFor(double size, bool bold) {
    static QHash<FontKey, FontEntry> cache;
    const FontKey key{size, bold};
    auto it = cache.find(key);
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
        it = cache.insert(key, FontEntry{forDevice, metrics.lineSpacing(), metrics.ascent()});
    }
    return it.value();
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
    qsizetype paragraph = 0;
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

// Sets each line on its own: its text from its start (the rest of its
// paragraph when the box cuts it), shortened to end in "…" where too long.
void drawElided(const QStringList& paragraphs, const std::vector<Line>& lines,
                const FontEntry& entry, Alignment alignment, double scale, const Draw& draw) {
    const QFontMetricsF metrics(entry.font, device());
    for (const Line& line : lines) {
        const QString& part = paragraphs[line.paragraph];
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
        draw(layout, false, scale);
    }
}

// Lays the paragraphs out with one setting. `draw` is called only when the
// whole text fits or `drawAnyway` is set.
Placed layOutAt(const QString& text, const TextStyle& style, const Setting& setting,
                std::optional<double> boxWidth, std::optional<double> boxHeight, const Draw& draw,
                bool drawAnyway) {
    const FontEntry& entry = entryFor(style.size, style.bold);
    const double scale = setting.scale;
    const double lineHeight = entry.lineHeight;
    // Laid out in the box enlarged by 1 / scale.
    const bool limited = boxWidth.has_value();
    const double width = limited ? *boxWidth / scale : unlimitedWidth;
    const Paragraph paragraph = style.paragraph.value_or(Paragraph{});
    const bool wraps = limited && setting.wraps;
    QTextOption option;
    option.setWrapMode(!wraps                  ? QTextOption::NoWrap
                       : setting.breaksInWords ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                               : QTextOption::WordWrap);
    // The top of line `index` in the box's units, and where it is placed
    // before scaling.
    const auto lineTop = [&](int index) {
        return index * (setting.keepsBaseline ? lineHeight : lineHeight * scale);
    };
    const auto placedY = [&](int index) {
        if (!setting.keepsBaseline) {
            return index * lineHeight;
        }
        return (lineTop(index) + entry.ascent) / scale - entry.ascent;
    };
    const auto fitsHeight = [&](int index) {
        return !boxHeight || lineTop(index) + lineHeight * scale <= *boxHeight + slack;
    };

    Placed placed;
    int index = 0;
    double widest = 0;
    double widestNeeded = 0; // widest line over its available width
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<bool> overflowing;
    std::vector<Line> lines;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString& part = paragraphs[p];
        if (!fitsHeight(index)) {
            placed.complete = placed.complete && part.isEmpty() && p + 1 == paragraphs.size();
            break;
        }
        if (part.isEmpty()) {
            ++index; // a blank line keeps its place
            continue;
        }
        auto layout = std::make_unique<QTextLayout>(part, entry.font, device());
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        bool first = true;
        bool overflows = false;
        qsizetype end = 0;
        for (;;) {
            if (!fitsHeight(index)) {
                if (end < part.size()) {
                    placed.complete = false;
                    lines.back().cut = true;
                }
                break;
            }
            QTextLine line = layout->createLine();
            if (!line.isValid()) {
                break;
            }
            const double indent = first ? paragraph.firstLineHeadIndent : paragraph.headIndent;
            const double available = limited ? std::max(0.0, width - indent) : unlimitedWidth;
            line.setLineWidth(wraps ? available + slack : unlimitedWidth);
            const double natural = line.naturalTextWidth();
            double x = indent;
            if (limited) {
                x = alignedX(paragraph.alignment, indent, available, natural);
                if (natural > available + slack) {
                    overflows = overflows || wraps;
                    placed.complete = false;
                }
                if (width > 0) {
                    widestNeeded = std::max(widestNeeded, (indent + natural) / width);
                }
            }
            line.setPosition(QPointF(x, placedY(index)));
            lines.push_back(
                Line{p, line.textStart(), line.textLength(), indent, available, placedY(index)});
            end = line.textStart() + line.textLength();
            widest = std::max(widest, indent + natural);
            ++index;
            first = false;
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
        overflowing.push_back(overflows);
    }
    placed.size = QSizeF(widest * scale, lineTop(index));
    placed.oneLineScale = widestNeeded > 1 ? scale / widestNeeded : 1;
    if (!draw || (!placed.complete && !drawAnyway)) {
        return placed;
    }
    if (setting.elides && !placed.complete) {
        drawElided(paragraphs, lines, entry, paragraph.alignment, scale, draw);
        placed.size.setWidth(std::min(placed.size.width(), boxWidth.value_or(unlimitedWidth)));
        return placed;
    }
    for (size_t i = 0; i < layouts.size(); ++i) {
        draw(*layouts[i], overflowing[i], scale);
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
              std::optional<double> boxHeight, const Draw& draw) {
    const Paragraph paragraph = style.paragraph.value_or(Paragraph{});
    Setting setting;
    setting.wraps = paragraph.wraps;
    if (!paragraph.fits || !boxWidth) {
        return layOutAt(text, style, setting, boxWidth, boxHeight, draw, true).size;
    }
    // Fitted: words stay whole; a one-line field keeps its baseline when set smaller.
    setting.breaksInWords = false;
    setting.keepsBaseline = !paragraph.wraps;
    const Placed own = layOutAt(text, style, setting, boxWidth, boxHeight, draw, false);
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
        if (layOutAt(text, style, setting, boxWidth, boxHeight, {}, false).complete) {
            for (int i = 0; i < fitSearchSteps; ++i) {
                setting.scale = (low + high) / 2;
                if (layOutAt(text, style, setting, boxWidth, boxHeight, {}, false).complete) {
                    low = setting.scale;
                } else {
                    high = setting.scale;
                }
            }
        }
        setting.scale = low;
    }
    setting.elides = setting.scale < minimumFitScale + slack;
    setting.scale = std::max(setting.scale, minimumFitScale);
    return layOutAt(text, style, setting, boxWidth, boxHeight, draw, true).size;
}

} // namespace Pdf::TextLayout
