#include "PdfTools.h"

#include "invoicing/PdfDrawing.h"

#include <QtTest>

using Pdf::Alignment;
using Pdf::TextStyle;

namespace {

// Image pages at 2 pixels per point.
constexpr double scale = 2;
// Each case is drawn into its own band of the page, this high.
constexpr double band = 40;

const QString repeated = QStringLiteral("Korrekturen nach Rückmeldung\ndes Kunden");

struct Case {
    double width;
    double height;
    TextStyle style;
};

TextStyle paragraph(Alignment alignment, double first = 0, double head = 0, bool wraps = true,
                    bool fits = false, double size = 10, bool bold = false) {
    TextStyle style{size, bold, Pdf::Colors::black, Pdf::Paragraph{alignment, first, head, wraps}};
    style.paragraph->fits = fits;
    return style;
}

// The same text in boxes and styles that each lay it out differently.
const QList<std::pair<const char*, Case>> cases{
    {"left, wide", {300, 35, paragraph(Alignment::Left)}},
    {"left, narrow", {120, 35, paragraph(Alignment::Left)}},
    {"left, one line high", {120, 14, paragraph(Alignment::Left)}},
    {"centred", {300, 35, paragraph(Alignment::Center)}},
    {"right", {300, 35, paragraph(Alignment::Right)}},
    {"indented", {300, 35, paragraph(Alignment::Left, 5, 12)}},
    {"one-line field", {300, 35, paragraph(Alignment::Left, 0, 0, false)}},
    {"fitted field", {90, 14, paragraph(Alignment::Left, 0, 0, false, true)}},
    {"fitted paragraph", {120, 28, paragraph(Alignment::Left, 0, 0, true, true)}},
    {"larger", {300, 35, paragraph(Alignment::Left, 0, 0, true, false, 11)}},
    {"bold", {300, 35, paragraph(Alignment::Left, 0, 0, true, false, 10, true)}},
    {"no paragraph", {300, 35, TextStyle{}}},
};

QRectF boxOf(qsizetype index, const Case& c) {
    const double top = 820 - band * double(index);
    return QRectF(50, top - c.height, c.width, c.height);
}

// The band of a case on the page image, in pixels.
QRect bandOf(qsizetype index) {
    const double top = PdfDocument::pageHeight - (820 - band * double(index));
    return QRectF(0, top * scale, PdfDocument::pageWidth * scale, band * scale).toAlignedRect();
}

QImage pageOf(const std::function<void(PdfDocument&)>& draw) {
    return pageImage(scale, draw);
}

} // namespace

class TestPdfTextLayout : public QObject {
    Q_OBJECT

private slots:
    // A document keeps what it has laid out; a text it draws again in another
    // box or style must still look as it does drawn alone.
    void repeatedTextIsLaidOutForEachBox_data() {
        QTest::addColumn<int>("index");
        for (qsizetype i = 0; i < cases.size(); ++i) {
            QTest::newRow(cases[i].first) << int(i);
        }
    }
    void repeatedTextIsLaidOutForEachBox() {
        QFETCH(int, index);
        const QImage together = pageOf([](PdfDocument& d) {
            for (int round = 0; round < 2; ++round) {
                for (qsizetype i = 0; i < cases.size(); ++i) {
                    d.drawText(repeated, boxOf(i, cases[i].second), cases[i].second.style);
                }
            }
        });
        const Case& c = cases[index].second;
        const QImage alone = pageOf([&](PdfDocument& d) {
            d.drawText(repeated, boxOf(index, c), c.style);
            d.drawText(repeated, boxOf(index, c), c.style);
        });
        QVERIFY(!together.isNull() && !alone.isNull());
        QCOMPARE(together.copy(bandOf(index)), alone.copy(bandOf(index)));
    }

    // A text drawn a second time elsewhere comes from what the document kept;
    // it must look as a text laid out afresh there, whatever fonts it needs.
    void keptTextLooksAsLaidOutAfresh_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("amount") << QStringLiteral("1.234,56 €");
        QTest::newRow("ligature letters") << QStringLiteral("fi fl ffi Grafik");
        QTest::newRow("right to left") << QStringLiteral("Projekt שלום עולם");
        QTest::newRow("fallback font") << QStringLiteral("Formel \U0001D49C\U0001D4C1 prüfen");
        QTest::newRow("missing glyph") << QStringLiteral("Stern \u2B50 fehlt");
    }
    void keptTextLooksAsLaidOutAfresh() {
        QFETCH(QString, text);
        const TextStyle field = paragraph(Alignment::Right, 0, 0, false, true);
        const auto box = [](qsizetype index) { return boxOf(index, Case{120, 14, {}}); };
        const QImage kept = pageOf([&](PdfDocument& d) {
            d.drawText(text, box(0), field);
            d.drawText(text, box(1), field);
        });
        const QImage fresh = pageOf([&](PdfDocument& d) { d.drawText(text, box(1), field); });
        QVERIFY(!kept.isNull() && !fresh.isNull());
        QVERIFY(inkBounds(fresh, bandOf(1), isDark).isValid());
        QCOMPARE(kept.copy(bandOf(1)), fresh.copy(bandOf(1)));
    }

    // Text may wait to be drawn with the text after it; whatever is drawn
    // later still covers it.
    void laterDrawingCoversEarlierText_data() {
        QTest::addColumn<QString>("cover");
        QTest::newRow("filled rectangle") << "fill";
        QTest::newRow("line") << "line";
        QTest::newRow("image") << "image";
    }
    void laterDrawingCoversEarlierText() {
        QFETCH(QString, cover);
        const QRectF area(50, 700, 300, 20);
        const QImage page = pageOf([&](PdfDocument& d) {
            d.drawText(QStringLiteral("Gesamtdauer: 12 Std., 30 Min."), area, TextStyle{});
            if (cover == QLatin1String("fill")) {
                d.fillRect(area, Qt::red);
            } else if (cover == QLatin1String("line")) {
                d.strokeLine(QPointF(area.left(), area.center().y()),
                             QPointF(area.right(), area.center().y()), Qt::red, area.height());
            } else {
                QImage red(30, 2, QImage::Format_RGB32);
                red.fill(Qt::red);
                d.drawImage(red, area);
            }
        });
        const QRect pixels =
            QRectF(area.left() * scale, (PdfDocument::pageHeight - area.bottom()) * scale,
                   area.width() * scale, area.height() * scale)
                .toAlignedRect()
                .adjusted(2, 2, -2, -2);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                QCOMPARE(QColor(page.pixel(x, y)), QColor(Qt::red));
            }
        }
    }
};

QTEST_MAIN(TestPdfTextLayout)
#include "test_pdftextlayout.moc"
