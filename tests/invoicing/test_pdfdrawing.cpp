#include "PdfTools.h"
#include "TestHome.h"

#include "invoicing/PdfDrawing.h"
#include "platform/Formatting.h"

#include <QBuffer>
#include <QPainter>
#include <QtTest>

using Pdf::TextStyle;

namespace {

// Image pages at 4 pixels per point: coordinates below are page points.
constexpr double scale = 4;

QImage drawOnePage(const std::function<void(PdfDocument&)>& draw) {
    return pageImage(scale, draw);
}

// Page rectangle in points (origin lower left) to the image's pixels.
QRect pixels(const QRectF& rect) {
    const double top = PdfDocument::pageHeight - rect.y() - rect.height();
    return QRectF(rect.x() * scale, top * scale, rect.width() * scale, rect.height() * scale)
        .toAlignedRect();
}

// Ink bounds converted back to page points (origin lower left).
QRectF inkInPoints(const QImage& image, const QRectF& area = QRectF(0, 0, 595, 842)) {
    const QRect ink = inkBounds(image, pixels(area));
    if (ink.isNull()) {
        return {};
    }
    const double left = ink.left() / scale;
    const double right = (ink.right() + 1) / scale;
    const double top = PdfDocument::pageHeight - ink.top() / scale;
    const double bottom = PdfDocument::pageHeight - (ink.bottom() + 1) / scale;
    return QRectF(left, bottom, right - left, top - bottom);
}

// Page rectangles have their origin at the lower left: y is the lower edge.
double low(const QRectF& r) {
    return r.y();
}
double high(const QRectF& r) {
    return r.y() + r.height();
}

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage solid(int width, int height, const QColor& color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

bool isRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

TextStyle aligned(Pdf::Alignment alignment, double first = 0, double head = 0) {
    TextStyle style;
    style.paragraph = Pdf::Paragraph{alignment, first, head};
    return style;
}

// The same drawing as a PDF, read back as text (one line per drawn line).
QString pdfTextOf(const std::function<void(PdfDocument&)>& draw) {
    TestHome home;
    PdfDocument document;
    document.beginPage();
    draw(document);
    document.endPage();
    return PdfFile(document.finish()).text(false).trimmed();
}

TextStyle fitted(Pdf::Alignment alignment, bool wraps = false, double size = 10,
                 bool bold = false) {
    TextStyle style{size, bold, Pdf::Colors::black, Pdf::Paragraph{alignment, 0, 0, wraps}};
    style.paragraph->fits = true;
    return style;
}

} // namespace

class TestPdfDrawing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Formatting::setTimeZone("Europe/Berlin"); }

    void everyPageIsA4() {
        TestHome home;
        PdfDocument document(Pdf::Metadata{QStringLiteral("Plumewarden"), QStringLiteral("X")});
        QVERIFY(document.isValid());
        for (int i = 0; i < 3; ++i) {
            document.beginPage();
            document.drawText(QStringLiteral("Seite %1").arg(i + 1), QPointF(50, 700), TextStyle{});
            document.endPage();
        }
        const PdfFile pdf(document.finish());
        QCOMPARE(pdf.pageCount(), 3);
        const QStringList lines = pdf.infoLines(true);
        int mediaBoxes = 0;
        for (const QString& line : lines) {
            if (line.contains(QStringLiteral("MediaBox"))) {
                ++mediaBoxes;
                QVERIFY2(line.simplified().endsWith(QStringLiteral("0.00 0.00 595.00 842.00")),
                         qPrintable(line));
            }
        }
        QCOMPARE(mediaBoxes, 3);
        // Pages keep their order.
        QVERIFY(pdf.text(false, 1, 1).contains(QStringLiteral("Seite 1")));
        QVERIFY(pdf.text(false, 3, 3).contains(QStringLiteral("Seite 3")));
    }

    void metadataCarriesCreatorAndAuthor_data() {
        QTest::addColumn<QString>("author");
        QTest::newRow("plain") << QStringLiteral("Max Muster");
        QTest::newRow("parentheses and backslash") << QStringLiteral("Muster (GmbH) \\ Co) (");
        QTest::newRow("umlauts") << QStringLiteral("Jürgen Größe-Öztürk");
        QTest::newRow("line break") << QStringLiteral("Erste\nZweite");
        QTest::newRow("empty") << QString();
    }
    void metadataCarriesCreatorAndAuthor() {
        QFETCH(QString, author);
        TestHome home;
        PdfDocument document(Pdf::Metadata{QStringLiteral("Plumewarden"), author});
        document.beginPage();
        document.drawText(QStringLiteral("Inhalt"), QPointF(50, 700), TextStyle{});
        document.endPage();
        const PdfFile pdf(document.finish());
        QString report;
        QVERIFY2(pdf.check(&report), qPrintable(report));
        const auto info = pdf.info();
        QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Plumewarden"));
        QString shown = author;
        shown.replace(QLatin1Char('\n'), QLatin1Char(' ')); // pdfinfo prints one line
        if (!author.contains(QLatin1Char('\n'))) {
            QCOMPARE(info.value(QStringLiteral("Author")), author.trimmed());
        } else {
            QVERIFY(info.value(QStringLiteral("Author")).startsWith(QStringLiteral("Erste")));
        }
        QVERIFY(info.value(QStringLiteral("Producer")).startsWith(QStringLiteral("Qt ")));
        // The fixed clock of the test home: 2026-03-05 14:07:09 UTC.
        QVERIFY2(info.value(QStringLiteral("CreationDate")).contains(QStringLiteral("2026")),
                 qPrintable(info.value(QStringLiteral("CreationDate"))));
        QVERIFY(info.value(QStringLiteral("CreationDate")).contains(QStringLiteral("Mar")));
    }

    void documentWithoutMetadataHasNoCreatorOrAuthor() {
        TestHome home;
        PdfDocument document;
        document.beginPage();
        document.endPage();
        const PdfFile pdf(document.finish());
        QString report;
        QVERIFY2(pdf.check(&report), qPrintable(report));
        const auto info = pdf.info();
        QVERIFY(info.value(QStringLiteral("Creator")).isEmpty());
        QVERIFY(!info.contains(QStringLiteral("Author")));
        QCOMPARE(pdf.pageCount(), 1);
    }

    void stringLiteralsAreEscaped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QStringLiteral("Max") << QByteArray("(Max)");
        QTest::newRow("specials") << QStringLiteral("a(b)c\\d") << QByteArray("(a\\(b\\)c\\\\d)");
        QTest::newRow("umlaut") << QStringLiteral("Jü") << QByteArray("<FEFF004A00FC>");
        QTest::newRow("control") << QStringLiteral("a\nb") << QByteArray("<FEFF0061000A0062>");
        QTest::newRow("empty") << QString() << QByteArray("()");
    }
    void stringLiteralsAreEscaped() {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(Pdf::stringLiteral(text), expected);
    }

    void unreadableTrailerLeavesBytesAlone() {
        const QByteArray junk("not a pdf at all");
        QCOMPARE(Pdf::withInfoDictionary(junk, Pdf::Metadata{}, QStringLiteral("Qt"), {}), junk);
    }

    void textWrapsAndStopsAtTheLowerEdge() {
        // Room for two lines of 10-point text (line height about 11.6).
        const QRectF rect(100, 600, 120, 30);
        const QString text = QStringLiteral("eins zwei drei vier fünf sechs sieben acht neun zehn");
        const QImage page =
            drawOnePage([&](PdfDocument& d) { d.drawText(text, rect, TextStyle{}); });
        const QRectF ink = inkInPoints(page);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() >= rect.left() && ink.right() <= rect.right() + 0.5,
                 qPrintable(QStringLiteral("%1..%2").arg(ink.left()).arg(ink.right())));
        QVERIFY(high(ink) <= high(rect) + 0.5);
        QVERIFY(low(ink) >= low(rect));
        // Two lines drawn: ink reaches below the first line's band.
        const double line = PdfDocument::lineHeight(TextStyle{});
        QVERIFY(low(ink) < high(rect) - line);
        // A taller box shows more of the text.
        const QImage taller = drawOnePage(
            [&](PdfDocument& d) { d.drawText(text, QRectF(100, 560, 120, 70), TextStyle{}); });
        QVERIFY(low(inkInPoints(taller)) < low(rect));
    }

    void oneLineCellShowsOnlyTheFirstLine() {
        const QRectF cell(50, 700, 80, 14);
        const QImage page = drawOnePage([&](PdfDocument& d) {
            d.drawText(QStringLiteral("Eine sehr lange Beschreibung, die nicht passt"), cell,
                       TextStyle{});
        });
        const QRectF ink = inkInPoints(page);
        QVERIFY(!ink.isEmpty());
        QVERIFY(low(ink) >= low(cell));
        QVERIFY(high(ink) <= high(cell));
        QVERIFY(inkInPoints(page, QRectF(0, 0, 595, low(cell))).isEmpty());
    }

    void lineBreaksStartNewLinesFromTheTop() {
        const QRectF rect(50, 600, 400, 60);
        const double line = PdfDocument::lineHeight(TextStyle{});
        const QImage page = drawOnePage([&](PdfDocument& d) {
            d.drawText(QStringLiteral("Oben\n\nUnten"), rect, TextStyle{});
        });
        // First line in the top band, nothing in the blank second band, third below.
        const auto band = [&](int index) {
            return inkInPoints(
                page, QRectF(rect.x(), high(rect) - line * (index + 1), rect.width(), line));
        };
        QVERIFY(!band(0).isEmpty());
        QVERIFY(band(1).height() < 1.5); // at most a descender reaching over
        QVERIFY(!band(2).isEmpty());
    }

    void alignmentAndIndents() {
        const QRectF rect(100, 600, 300, 40);
        const QImage right = drawOnePage([&](PdfDocument& d) {
            d.drawText(QStringLiteral("Rechts"), rect, aligned(Pdf::Alignment::Right));
        });
        QVERIFY(qAbs(inkInPoints(right).right() - rect.right()) < 2);
        const QImage centred = drawOnePage([&](PdfDocument& d) {
            d.drawText(QStringLiteral("Mitte"), rect, aligned(Pdf::Alignment::Center));
        });
        QVERIFY(qAbs(inkInPoints(centred).center().x() - rect.center().x()) < 2);
        // First-line indent 40, head indent 5: the wrapped second line starts further left.
        const QImage indented = drawOnePage([&](PdfDocument& d) {
            d.drawText(QStringLiteral("Wort Wort Wort Wort Wort Wort Wort Wort Wort Wort"),
                       QRectF(100, 600, 150, 40), aligned(Pdf::Alignment::Left, 40, 5));
        });
        const double line = PdfDocument::lineHeight(TextStyle{});
        const QRectF first = inkInPoints(indented, QRectF(90, 640 - line, 200, line - 2.5));
        const QRectF second = inkInPoints(indented, QRectF(90, 640 - 2 * line, 200, line - 2.5));
        QVERIFY2(qAbs(first.left() - 140) < 1.5, qPrintable(QString::number(first.left())));
        QVERIFY2(qAbs(second.left() - 105) < 1.5, qPrintable(QString::number(second.left())));
        // A right-aligned text wider than its rectangle wraps, each line against the right.
        const QImage wrapped = drawOnePage([&](PdfDocument& d) {
            d.drawText(QStringLiteral("Rechnungsnummer: 2026-0001-ABCDEFGHIJ"),
                       QRectF(100, 600, 120, 14), aligned(Pdf::Alignment::Right));
        });
        const QRectF wrappedInk = inkInPoints(wrapped);
        QVERIFY(wrappedInk.right() <= 220.5 && low(wrappedInk) >= 600);
    }

    void figuresStayOnOneLine() {
        // Wider than its cell: still one line, right-aligned, nothing cut.
        TextStyle figure = aligned(Pdf::Alignment::Right);
        figure.paragraph->wraps = false;
        const QRectF cell(300, 600, 40, 14);
        const QImage page = drawOnePage(
            [&](PdfDocument& d) { d.drawText(QStringLiteral("10 Std., 30 Min."), cell, figure); });
        const QRectF ink = inkInPoints(page);
        QVERIFY(qAbs(ink.right() - cell.right()) < 1.5);
        QVERIFY(ink.left() < cell.left() - 30);
        QVERIFY(low(ink) >= low(cell));
        const QSizeF size = PdfDocument::measure(QStringLiteral("10 Std., 30 Min."), figure);
        QVERIFY2(qAbs(ink.width() - size.width()) < 3,
                 qPrintable(QStringLiteral("%1 %2").arg(ink.width()).arg(size.width())));
    }

    void fittedLineKeepsInsideItsCell_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits as it is")
            << QStringLiteral("Betrag") << 99.0 << false << int(Pdf::Alignment::Right) << false;
        QTest::newRow("label a little too wide") << QStringLiteral("Gesamtbetrag:") << 74.25 << true
                                                 << int(Pdf::Alignment::Left) << false;
        QTest::newRow("duration") << QStringLiteral("12 Std., 30 Min.") << 74.25 << false
                                  << int(Pdf::Alignment::Right) << false;
        QTest::newRow("e-mail with a hyphen")
            << QStringLiteral("E-Mail: kontakt@grafikbueros-mustermann.de") << 200.0 << false
            << int(Pdf::Alignment::Right) << false;
        QTest::newRow("far too long")
            << QStringLiteral("Eine sehr lange Beschreibung, die nie in die Zelle passt") << 120.0
            << false << int(Pdf::Alignment::Left) << true;
        QTest::newRow("one long word centred")
            << QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitän") << 74.25 << false
            << int(Pdf::Alignment::Center) << true;
    }
    void fittedLineKeepsInsideItsCell() {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(bool, bold);
        QFETCH(int, alignment);
        QFETCH(bool, elided);
        const TextStyle style = fitted(Pdf::Alignment(alignment), false, 10, bold);
        const QRectF cell(300, 600, width, 14);
        const auto draw = [&](PdfDocument& d) { d.drawText(text, cell, style); };
        // Inside the cell on every side, on one line.
        const QRectF ink = inkInPoints(drawOnePage(draw));
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() >= cell.left() - 0.3 && ink.right() <= cell.right() + 0.3,
                 qPrintable(QStringLiteral("%1..%2").arg(ink.left()).arg(ink.right())));
        QVERIFY(low(ink) >= low(cell) && high(ink) <= high(cell));
        // Whole, or cut at the floor with "…"; never broken inside a word.
        const QString read = pdfTextOf(draw);
        QVERIFY2(!read.contains(QLatin1Char('\n')), qPrintable(read));
        if (elided) {
            QVERIFY2(read.endsWith(QChar(0x2026)), qPrintable(read));
            QVERIFY(text.startsWith(read.chopped(1).trimmed()));
        } else {
            QCOMPARE(read, text);
        }
        // Set smaller only as far as needed: what fits is drawn as it always was.
        if (PdfDocument::measure(text, style).width() <= width) {
            TextStyle plain = style;
            plain.paragraph->fits = false;
            QCOMPARE(drawOnePage(draw),
                     drawOnePage([&](PdfDocument& d) { d.drawText(text, cell, plain); }));
        } else if (!elided) {
            QVERIFY2(ink.width() > width * 0.85,
                     qPrintable(QStringLiteral("%1 of %2").arg(ink.width()).arg(width)));
        }
    }

    void fittedLineKeepsItsBaseline() {
        // Set smaller, a figure still stands on the line of its neighbours.
        const TextStyle style = fitted(Pdf::Alignment::Right);
        const QImage page = drawOnePage([&](PdfDocument& d) {
            d.drawText(QStringLiteral("EUR 12"), QRectF(100, 600, 99, 14), style);
            d.drawText(QStringLiteral("EUR 1234567890000"), QRectF(300, 600, 80, 14), style);
        });
        const QRectF plain = inkInPoints(page, QRectF(100, 590, 99, 30));
        const QRectF shrunk = inkInPoints(page, QRectF(300, 590, 80, 30));
        QVERIFY(shrunk.height() < plain.height() - 0.5);
        QVERIFY2(qAbs(low(shrunk) - low(plain)) < 0.4,
                 qPrintable(QStringLiteral("%1 %2").arg(low(shrunk)).arg(low(plain))));
    }

    void fittedParagraphWrapsBetweenWordsThenShrinks() {
        // Two lines of bold 18 in 300 points: a title that needs three lines at
        // its own size is set smaller to fit two, every word whole.
        const TextStyle style = fitted(Pdf::Alignment::Left, true, 18, true);
        const double line = PdfDocument::lineHeight(style);
        const QRectF box(50, 600, 300, 2 * line);
        const QString title = QStringLiteral("Zeiterfassung: Relaunch der Website und des "
                                             "Webshops der Bäckerei Görtz");
        const auto draw = [&](PdfDocument& d) { d.drawText(title, box, style); };
        const QRectF ink = inkInPoints(drawOnePage(draw));
        QVERIFY(ink.left() >= box.left() - 0.3 && ink.right() <= box.right() + 0.3);
        QVERIFY(low(ink) >= low(box) && high(ink) <= high(box));
        QCOMPARE(pdfTextOf(draw).simplified(), title);
        const QSizeF used = PdfDocument::measure(title, style, box.size());
        QVERIFY(used.height() <= box.height() + 0.01 && used.height() > line);
        // A short title takes one line at its own size.
        QCOMPARE(
            PdfDocument::measure(QStringLiteral("Zeiterfassung: Web"), style, box.size()).height(),
            line);
        // A single word wider than the box is set smaller, never split.
        const QString word = QStringLiteral("Grundstücksverkehrsgenehmigungszuständigkeit");
        const auto drawWord = [&](PdfDocument& d) {
            d.drawText(word, QRectF(50, 600, 300, 2 * line), style);
        };
        QVERIFY(pdfTextOf(drawWord).startsWith(word.left(20)));
        QVERIFY(!pdfTextOf(drawWord).contains(QLatin1Char('\n')));
    }

    void textAtPointSitsOnThePoint() {
        const TextStyle style{12, true, Pdf::Colors::black, std::nullopt};
        const QString text = QStringLiteral("Zeiterfassung: Website");
        const QImage atPoint =
            drawOnePage([&](PdfDocument& d) { d.drawText(text, QPointF(50, 692), style); });
        const QRectF ink = inkInPoints(atPoint);
        const QSizeF size = PdfDocument::measure(text, style);
        QVERIFY(low(ink) >= 692 && high(ink) <= 692 + size.height());
        QVERIFY(ink.left() >= 50 && ink.right() <= 50 + size.width() + 0.5);
        // Measured and drawn into exactly that rectangle: the same picture.
        const QImage inRect = drawOnePage(
            [&](PdfDocument& d) { d.drawText(text, QRectF(QPointF(50, 692), size), style); });
        QCOMPARE(inRect, atPoint);
        QVERIFY(PdfDocument::measure(QString(), style).isEmpty());
        QCOMPARE(PdfDocument::measure(QStringLiteral("a\nb"), style).height(),
                 2 * PdfDocument::lineHeight(style));
    }

    void emptyTextDrawsNothing() {
        const QImage page = drawOnePage([](PdfDocument& d) {
            d.drawText(QString(), QRectF(50, 50, 300, 300), TextStyle{});
            d.drawText(QString(), QPointF(50, 50), TextStyle{});
        });
        QVERIFY(inkInPoints(page).isEmpty());
    }

    void coloursAreExact_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("gray");
        QTest::newRow("dark grey") << Pdf::Colors::darkGray << 51;
        QTest::newRow("light grey") << Pdf::Colors::lightGray << 242;
        QTest::newRow("grey") << Pdf::Colors::gray << 128;
        QTest::newRow("black") << Pdf::Colors::black << 0;
    }
    void coloursAreExact() {
        QFETCH(QColor, color);
        QFETCH(int, gray);
        const QImage page =
            drawOnePage([&](PdfDocument& d) { d.fillRect(QRectF(50, 597, 495, 30), color); });
        const QRgb inside = page.pixel(pixels(QRectF(300, 610, 1, 1)).topLeft());
        QVERIFY2(qAbs(qRed(inside) - gray) <= 1 && qRed(inside) == qGreen(inside) &&
                     qGreen(inside) == qBlue(inside),
                 qPrintable(QString::number(qRed(inside))));
        // The rectangle is where the page coordinates put it (origin lower left).
        const QRectF ink = inkInPoints(page, QRectF(0, 0, 595, 842));
        if (gray < 200) {
            QVERIFY(qAbs(low(ink) - 597) < 0.5 && qAbs(high(ink) - 627) < 0.5);
        }
    }

    void linesRunBetweenTheirPoints() {
        const QImage page = drawOnePage([](PdfDocument& d) {
            d.strokeLine(QPointF(50, 400), QPointF(545, 400), Pdf::Colors::black, 1);
        });
        const QRectF ink = inkInPoints(page);
        QVERIFY(qAbs(ink.left() - 50) < 0.5 && qAbs(ink.right() - 545) < 0.5);
        QVERIFY(qAbs(ink.center().y() - 400) < 0.5 && ink.height() <= 1.5);
    }

    void logosAreFittedNeverEnlarged_data() {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<double>("box");
        QTest::addColumn<QSizeF>("drawn");
        QTest::newRow("wide, reduced") << QSize(100, 50) << 70.0 << QSizeF(70, 35);
        QTest::newRow("small, kept") << QSize(40, 30) << 70.0 << QSizeF(40, 30);
        QTest::newRow("tall, reduced") << QSize(60, 300) << 75.0 << QSizeF(15, 75);
        QTest::newRow("exactly the box") << QSize(75, 75) << 75.0 << QSizeF(75, 75);
    }
    void logosAreFittedNeverEnlarged() {
        QFETCH(QSize, natural);
        QFETCH(double, box);
        QFETCH(QSizeF, drawn);
        const auto image =
            PdfDocument::decodeImage(pngOf(solid(natural.width(), natural.height(), Qt::red)));
        QVERIFY(image);
        QCOMPARE(QSizeF(image->size()), QSizeF(natural));
        const QSizeF fitted = PdfDocument::fittedSize(QSizeF(image->size()), box);
        QCOMPARE(fitted, drawn);
        const QImage page = drawOnePage(
            [&](PdfDocument& d) { d.drawImage(*image, QRectF(QPointF(200, 500), fitted)); });
        const QRect red = inkBounds(page, page.rect(), isRed);
        QVERIFY(qAbs(red.width() / scale - drawn.width()) <= 0.5);
        QVERIFY(qAbs(red.height() / scale - drawn.height()) <= 0.5);
    }

    void largeLogosAreDecodedReduced() {
        // Decoded at 800 on the longer side, drawn at the size its own gives.
        const auto image = PdfDocument::decodeImage(pngOf(solid(2400, 1200, Qt::red)));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(800, 400));
        QCOMPARE(PdfDocument::fittedSize(QSizeF(image->size()), 70), QSizeF(70, 35));
        QCOMPARE(PdfDocument::fittedSize(QSizeF(image->size()), 75),
                 PdfDocument::fittedSize(QSizeF(2400, 1200), 75));
    }

    void bytesThatAreNoImageDecodeToNothing() {
        QVERIFY(!PdfDocument::decodeImage(QByteArray("no image, just text")));
        QVERIFY(!PdfDocument::decodeImage(QByteArray()));
        QByteArray truncated = pngOf(solid(20, 20, Qt::blue)).left(30);
        QVERIFY(!PdfDocument::decodeImage(truncated));
    }

    void imagePagesMatchThePdf() {
        TestHome home;
        // The same drawing in both targets; the PDF's text reads back.
        const auto draw = [](PdfDocument& d) {
            d.drawText(QStringLiteral("Gesamtbetrag: 1.234,50 €"), QRectF(50, 700, 300, 14),
                       TextStyle{});
        };
        PdfDocument pdfDocument;
        pdfDocument.beginPage();
        draw(pdfDocument);
        pdfDocument.endPage();
        const PdfFile pdf(pdfDocument.finish());
        QVERIFY(pdf.text(false).contains(QStringLiteral("Gesamtbetrag: 1.234,50 €")));
        // Set in DejaVu Sans, embedded, whatever the machine's default font is.
        const QString fonts = PdfFile::run(QStringLiteral("pdffonts"), {pdf.path()});
        QVERIFY2(fonts.contains(QStringLiteral("DejaVuSans")), qPrintable(fonts));
        QVERIFY(qAbs(PdfDocument::lineHeight(TextStyle{}) - 11.64) < 0.01);
        const PdfFile::Word word = pdf.word(QStringLiteral("Gesamtbetrag:"));
        const QRectF ink = inkInPoints(drawOnePage(draw));
        QVERIFY2(qAbs(word.box.left() - ink.left()) < 1.5,
                 qPrintable(QStringLiteral("%1 %2").arg(word.box.left()).arg(ink.left())));
        QVERIFY(high(word.box) <= 714.5 && low(word.box) >= 700);
    }

    void textIsSetWithoutLigatures_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::newRow("regular 10") << 10.0 << false;
        QTest::newRow("regular 11") << 11.0 << false;
        QTest::newRow("bold 12") << 12.0 << true;
        QTest::newRow("bold 18") << 18.0 << true;
    }
    void textIsSetWithoutLigatures() {
        QFETCH(double, size);
        QFETCH(bool, bold);
        TestHome home;
        const QString text = QStringLiteral("Grafikbüro Pflege Effizienz Schifflein");
        PdfDocument document;
        document.beginPage();
        const TextStyle style{size, bold, Pdf::Colors::black, std::nullopt};
        document.drawText(text, QPointF(50, 700), style);
        document.drawText(text, QRectF(50, 600, 495, 40), style);
        document.endPage();
        const QString extracted = PdfFile(document.finish()).text(false);
        // Searching and copying see the letters typed, never U+FB00 to U+FB06.
        QCOMPARE(extracted.count(text), 2);
        for (QChar c : extracted) {
            QVERIFY2(c.unicode() < 0xFB00 || c.unicode() > 0xFB06,
                     qPrintable(QString::number(c.unicode(), 16)));
        }
    }

    void finishingTwiceGivesNothingMore() {
        TestHome home;
        PdfDocument document;
        document.beginPage();
        QVERIFY(!document.finish().isEmpty());
        QVERIFY(document.finish().isEmpty());
    }
};

QTEST_MAIN(TestPdfDrawing)
#include "test_pdfdrawing.moc"
