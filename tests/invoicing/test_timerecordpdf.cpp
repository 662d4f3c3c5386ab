#include "DocumentFixtures.h"
#include "PdfTools.h"
#include "TestHome.h"

#include "invoicing/InvoiceGenerator.h"
#include "invoicing/PdfDrawing.h"
#include "platform/Formatting.h"

#include <QtTest>

#include <memory>

using namespace Fixtures;

namespace {

const QChar noBreak(0x00A0);

// pdftotext keeps the no-break spaces of the duration and currency texts.
QString plainSpaces(QString text) {
    return text.replace(noBreak, QLatin1Char(' '));
}

QString textOf(const PdfFile& pdf, int page = 0) {
    return plainSpaces(pdf.text(true, page, page));
}

QList<QImage> timeRecordPages(const Project& project) {
    auto document = PdfDocument::forImages(1);
    InvoiceGenerator::drawTimeRecord(*document, project);
    return document->pageImages();
}

bool isRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

// The grey level at a point of a page image (page points, origin lower left).
int grayAt(const QImage& page, double x, double y) {
    return qGray(page.pixel(int(x), int(PdfDocument::pageHeight - y)));
}

} // namespace

class TestTimeRecordPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Formatting::setTimeZone("Europe/Berlin");
        Formatting::setUserLocale("de_DE");
    }
    void init() {
        UserProfile::resetShared();
        m_home = std::make_unique<TestHome>();
    }
    void cleanup() {
        UserProfile::resetShared();
        m_home.reset();
    }

    void everyTextOfAFullTimeRecord() {
        fillProfile(UserProfile::shared());
        const QList<TimeEntry> entries{
            entry(QStringLiteral("Entwurf der Startseite"), 3, 5400),
            entry(QStringLiteral("Abstimmung"), 1, 1200),
        };
        const PdfFile pdf(InvoiceGenerator::generateInvoice(project(60, entries)));
        QString report;
        QVERIFY2(pdf.check(&report), qPrintable(report));
        QCOMPARE(pdf.pageCount(), 1);
        const QString text = textOf(pdf);
        const QStringList expected{
            QStringLiteral("Muster Design GmbH"),
            QStringLiteral("Max Mustermann"),
            QStringLiteral("Musterstraße 12"),
            QStringLiteral("10115 Berlin"),
            QStringLiteral("Tel: +49 30 1234567"),
            QStringLiteral("E-Mail: max@muster-design.de"),
            QStringLiteral("Web: www.muster-design.de"),
            QStringLiteral("Steuernummer: 12/345/67890"),
            QStringLiteral("USt-IdNr.: DE123456789"),
            QStringLiteral("Zeiterfassung: Website"),
            QStringLiteral("Erstellt am 5. März 2026"),
            QStringLiteral("Stundensatz: 60,00 €"),
            QStringLiteral("Aufgabe"),
            QStringLiteral("Startzeit"),
            QStringLiteral("Endzeit"),
            QStringLiteral("Dauer"),
            QStringLiteral("Verdienst"),
            QStringLiteral("Entwurf der Startseite"),
            QStringLiteral("02.03.2026"), // 2026-03-02 15:07 in Berlin
            QStringLiteral("15:07"),
            QStringLiteral("16:37"),
            QStringLiteral("90,00 €"),
            QStringLiteral("Abstimmung"),
            QStringLiteral("20 Min."),
            QStringLiteral("20,00 €"),
            QStringLiteral("Gesamtdauer: 1 Stunde, 50 Minuten"),
            QStringLiteral("Gesamtverdienst: 110,00 €"),
            QStringLiteral("Bankverbindung:"),
            QStringLiteral("Berliner Sparkasse"),
            QStringLiteral("IBAN: DE02 1005 0000 0123 4567 89"),
            QStringLiteral("BIC: BELADEBEXXX"),
        };
        for (const QString& line : expected) {
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n---\n") + text));
        }
        // Two units of a duration never separate a number from its unit.
        QVERIFY(plainSpaces(pdf.text(false)).contains(QStringLiteral("1 Std., 30 Min.")) ||
                plainSpaces(pdf.text(false)).contains(QStringLiteral("1 Std.,\n30 Min.")));
        for (const QString& absent :
             {QStringLiteral("Landesname"), QStringLiteral("Finanzamt Mitte")}) {
            QVERIFY2(!text.contains(absent), qPrintable(absent));
        }
        // No document metadata.
        const auto info = pdf.info();
        QVERIFY(info.value(QStringLiteral("Creator")).isEmpty());
        QVERIFY(!info.contains(QStringLiteral("Author")));
    }

    void fixedPlacesOfTheFirstPage() {
        fillProfile(UserProfile::shared());
        const PdfFile pdf(InvoiceGenerator::generateInvoice(project(60, numberedEntries(1))));
        const auto inBand = [&](const QString& word, double low, double high) {
            const PdfFile::Word w = pdf.word(word);
            return w.box.y() >= low - 0.5 && w.box.y() + w.box.height() <= high + 0.5;
        };
        // Sender block from (395, 792) down to the ninth line at (395, 670).
        QVERIFY(qAbs(pdf.word(QStringLiteral("Muster")).box.x() - 395) < 1);
        QVERIFY(inBand(QStringLiteral("Muster"), 792, 806));
        QVERIFY(inBand(QStringLiteral("USt-IdNr.:"), 670, 684));
        QVERIFY(inBand(QStringLiteral("Zeiterfassung:"), 692, 714));
        QVERIFY(inBand(QStringLiteral("Erstellt"), 667, 682));
        QVERIFY(inBand(QStringLiteral("Stundensatz:"), 642, 657));
        QVERIFY(inBand(QStringLiteral("Verdienst"), 602, 622));
        QVERIFY(qAbs(pdf.word(QStringLiteral("Verdienst")).box.x() - 475.75) < 1);
        QVERIFY(inBand(QStringLiteral("01"), 552, 587));
    }

    void withoutRateThereIsNoEarnings() {
        const PdfFile pdf(InvoiceGenerator::generateInvoice(
            project(std::nullopt, {entry(QStringLiteral("A"), 1, 3600)})));
        const QString text = textOf(pdf);
        QVERIFY(!text.contains(QStringLiteral("Verdienst")));
        QVERIFY(!text.contains(QStringLiteral("Stundensatz")));
        QVERIFY(!text.contains(QStringLiteral("Gesamtverdienst")));
        QVERIFY(!text.contains(QStringLiteral("€")));
        QVERIFY(text.contains(QStringLiteral("Gesamtdauer: 1 Stunde")));
        // Four columns: "Startzeit" begins at 322.25.
        QVERIFY(qAbs(pdf.word(QStringLiteral("Startzeit")).box.x() - 327.25) < 1);
    }

    void rateZeroStillShowsEarnings() {
        const QString text = textOf(PdfFile(
            InvoiceGenerator::generateInvoice(project(0, {entry(QStringLiteral("A"), 1, 3600)}))));
        QVERIFY(text.contains(QStringLiteral("Stundensatz: 0,00 €")));
        QVERIFY(text.contains(QStringLiteral("Verdienst")));
        QVERIFY(text.contains(QStringLiteral("Gesamtverdienst: 0,00 €")));
    }

    void emptyProjectHasHeadsRuleAndZeroTotal() {
        const PdfFile pdf(InvoiceGenerator::generateInvoice(project(60)));
        const QString text = textOf(pdf);
        QVERIFY(text.contains(QStringLiteral("Aufgabe")));
        QVERIFY(text.contains(QStringLiteral("Gesamtdauer: 0 Minuten")));
        QVERIFY(!text.contains(QStringLiteral("Bankverbindung")));
        // The rule under the (empty) table at y = 582.
        const QImage page = timeRecordPages(project(60)).value(0);
        QVERIFY(grayAt(page, 300, 583) < 80);
        QVERIFY(grayAt(page, 300, 586) > 240);
    }

    void newestFirstAndRunningEntriesLeftOut() {
        TimeEntry running = entry(QStringLiteral("Läuft noch"), 0, 0);
        running.endTime.reset();
        const QList<TimeEntry> entries{entry(QStringLiteral("Älteste"), 5, 600), running,
                                       entry(QStringLiteral("Neueste"), 1, 600),
                                       entry(QStringLiteral("Gleich A"), 3, 600),
                                       entry(QStringLiteral("Gleich B"), 3, 600)};
        const QString text =
            textOf(PdfFile(InvoiceGenerator::generateInvoice(project(60, entries))));
        QVERIFY(!text.contains(QStringLiteral("Läuft")));
        QVERIFY(text.indexOf(QStringLiteral("Neueste")) < text.indexOf(QStringLiteral("Gleich A")));
        QVERIFY(text.indexOf(QStringLiteral("Gleich A")) <
                text.indexOf(QStringLiteral("Gleich B")));
        QVERIFY(text.indexOf(QStringLiteral("Gleich B")) < text.indexOf(QStringLiteral("Älteste")));
        QVERIFY(text.contains(QStringLiteral("Gesamtdauer: 40 Minuten")));
    }

    void pagesHoldThirteenThenSeventeenRows() {
        const PdfFile pdf(
            InvoiceGenerator::generateInvoice(project(60, numberedEntries(12 + 17 + 3))));
        QCOMPARE(pdf.pageCount(), 3);
        QCOMPARE(numberedRows(textOf(pdf, 1)), 13);
        QCOMPARE(numberedRows(textOf(pdf, 2)), 17);
        QCOMPARE(numberedRows(textOf(pdf, 3)), 2);
        // Newest first: the 14th newest opens page 2, under a head bar at y = 752.
        const PdfFile::Word first = pdf.word(QStringLiteral("19"), 2);
        QVERIFY(first.box.y() >= 697 && first.box.y() + first.box.height() <= 732.5);
        const PdfFile::Word head = pdf.word(QStringLiteral("Aufgabe"), 2);
        QVERIFY(head.box.y() >= 752 && head.box.y() + head.box.height() <= 772.5);
        QVERIFY(!textOf(pdf, 2).contains(QStringLiteral("Zeiterfassung")));
        QVERIFY(textOf(pdf, 3).contains(QStringLiteral("Gesamtdauer: 32 Stunden")));
        for (const QString& line : pdf.infoLines(true)) {
            if (line.contains(QStringLiteral("MediaBox"))) {
                QVERIFY(line.simplified().endsWith(QStringLiteral("0.00 0.00 595.00 842.00")));
            }
        }
    }

    void stripesFollowThePositionInTheList() {
        TimeEntry running = entry(QStringLiteral("Läuft"), 0, 0);
        running.endTime.reset();
        // Newest first: the running entry takes position 0 and draws nothing, so
        // the first drawn row (position 1) is grey and the shades still alternate.
        QList<TimeEntry> entries = numberedEntries(4);
        entries.append(running);
        const QImage page = timeRecordPages(project(60, entries)).value(0);
        const auto shade = [&](int row) { return grayAt(page, 52, 587 - 40 * row - 2); };
        QVERIFY(qAbs(shade(0) - 242) <= 1);
        QCOMPARE(shade(1), 255);
        QVERIFY(qAbs(shade(2) - 242) <= 1);
        QCOMPARE(shade(3), 255);
        // Without skipped entries rows alternate.
        const QImage plain = timeRecordPages(project(60, numberedEntries(4))).value(0);
        QCOMPARE(grayAt(plain, 52, 585), 255);
        QVERIFY(qAbs(grayAt(plain, 52, 545) - 242) <= 1);
        QCOMPARE(grayAt(plain, 52, 505), 255);
        QVERIFY(qAbs(grayAt(plain, 52, 465) - 242) <= 1);
        // The head bar is dark grey.
        QVERIFY(qAbs(grayAt(plain, 300, 600) - 51) <= 1);
    }

    void closingBlockMovesToANewPageWhenItWouldFallOff_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("withBank");
        QTest::addColumn<bool>("moves");
        QTest::newRow("13 rows, no bank") << 13 << false << true;  // y = 67
        QTest::newRow("12 rows, no bank") << 12 << false << false; // y = 107
        QTest::newRow("11 rows, bank") << 11 << true << true;      // y = 147
        QTest::newRow("10 rows, bank") << 10 << true << true;      // y = 187
        QTest::newRow("9 rows, bank") << 9 << true << false;       // y = 227
    }
    void closingBlockMovesToANewPageWhenItWouldFallOff() {
        QFETCH(int, rows);
        QFETCH(bool, withBank);
        QFETCH(bool, moves);
        if (withBank) {
            fillProfile(UserProfile::shared());
        }
        const PdfFile pdf(InvoiceGenerator::generateInvoice(project(60, numberedEntries(rows))));
        QCOMPARE(pdf.pageCount(), moves ? 2 : 1);
        const int last = pdf.pageCount();
        const QString lastPage = textOf(pdf, last);
        QVERIFY(lastPage.contains(QStringLiteral("Gesamtdauer:")));
        QVERIFY(lastPage.contains(QStringLiteral("Gesamtverdienst:")));
        QCOMPARE(lastPage.contains(QStringLiteral("BIC: BELADEBEXXX")), withBank);
        QCOMPARE(numberedRows(textOf(pdf, 1)), rows);
        // Everything stays on the page: the lowest text is above the rows' lower limit.
        for (const PdfFile::Word& w : pdf.words()) {
            QVERIFY2(w.box.y() >= 34, qPrintable(w.text));
        }
        if (moves) {
            const PdfFile::Word total = pdf.word(QStringLiteral("Gesamtdauer:"), 2);
            QVERIFY(total.box.y() + total.box.height() <= 772.5 && total.box.y() >= 752 - 0.5);
        }
    }

    void titleKeepsLeftOfTheSenderBlock_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("senderBlock");
        QTest::addColumn<int>("titleLines");
        QTest::newRow("short") << QStringLiteral("Website") << true << 1;
        QTest::newRow("long, beside the sender block")
            << QStringLiteral("Relaunch Bäckerei Görtz") << true << 2;
        QTest::newRow("long, no sender block")
            << QStringLiteral("Relaunch Bäckerei Görtz") << false << 1;
        QTest::newRow("far too long")
            << QStringLiteral("Relaunch der Website und des Webshops der Bäckerei Görtz in "
                              "Oberammergau mit Anbindung an die Warenwirtschaft")
            << true << 2;
    }
    void titleKeepsLeftOfTheSenderBlock() {
        QFETCH(QString, name);
        QFETCH(bool, senderBlock);
        QFETCH(int, titleLines);
        if (senderBlock) {
            fillProfile(UserProfile::shared());
        }
        Project p = project(60, numberedEntries(2));
        p.name = name;
        const PdfFile pdf(InvoiceGenerator::generateInvoice(p));
        const QStringList faults = pdf.layoutFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The title's words: from "Zeiterfassung:" to the line "Erstellt am".
        const PdfFile::Word created = pdf.word(QStringLiteral("Erstellt"));
        // Page boxes have y upward: y + height is a word's upper edge.
        const auto upper = [](const PdfFile::Word& w) { return w.box.y() + w.box.height(); };
        QList<double> lineTops;
        for (const PdfFile::Word& w : pdf.words()) {
            if (w.page != 1 || w.box.x() > 390 || w.box.y() <= upper(created) || w.box.y() > 720) {
                continue;
            }
            if (senderBlock) {
                QVERIFY2(w.box.right() <= 395 - 10, qPrintable(w.text));
            }
            if (!lineTops.contains(std::round(upper(w)))) {
                lineTops.append(std::round(upper(w)));
            }
        }
        QCOMPARE(lineTops.size(), titleLines);
        // A second line moves what follows down as far as the title reaches
        // below its one line (its two lines may be set smaller).
        const double step = *std::max_element(lineTops.begin(), lineTops.end()) -
                            *std::min_element(lineTops.begin(), lineTops.end());
        const double titleLine = PdfDocument::lineHeight({18, true, Pdf::Colors::black, {}});
        const double down = titleLines == 1 ? 0 : 2 * step - titleLine;
        QVERIFY2(qAbs(created.box.y() - (667 - down)) < 2,
                 qPrintable(QStringLiteral("%1 %2").arg(created.box.y()).arg(down)));
        const PdfFile::Word head = pdf.word(QStringLiteral("Aufgabe"));
        QVERIFY2(
            head.box.y() >= 602 - down - 1 && upper(head) <= 622 - down + 1,
            qPrintable(QStringLiteral("%1 %2 %3").arg(head.box.y()).arg(upper(head)).arg(down)));
        // Every word of a name that fits the two lines is there.
        if (!name.contains(QStringLiteral("Oberammergau"))) {
            QVERIFY(pdf.text(false, 1, 1)
                        .simplified()
                        .contains(QStringLiteral("Zeiterfassung: ") + name));
        }
    }

    void senderLinesStayOnThePage() {
        fillProfile(UserProfile::shared());
        UserProfile::shared().setEmail(QStringLiteral("kontakt@grafikbueros-mustermann.de"));
        UserProfile::shared().setBankName(
            QStringLiteral("Bäckerei Görtz Aktiengesellschaft Bank für Handwerk und Mittelstand "
                           "Oberammergau und Umgebung eG"));
        const PdfFile pdf(InvoiceGenerator::generateInvoice(project(60, numberedEntries(2))));
        const PdfFile::Word mail = pdf.word(QStringLiteral("kontakt@grafikbueros-mustermann.de"));
        QCOMPARE(mail.page, 1);
        QVERIFY(mail.box.right() <= 581.65 + 0.5);
        const QStringList faults = pdf.layoutFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        for (const PdfFile::Word& w : pdf.words()) {
            QVERIFY2(w.box.right() <= 581.65 + 0.5, qPrintable(w.text));
        }
    }

    void ruleClosesTheTableOnItsPage() {
        // 11 rows and the bank lines: the totals move to page 2, the rule stays
        // under the last row at y = 147 - 5.
        fillProfile(UserProfile::shared());
        const QList<QImage> pages = timeRecordPages(project(60, numberedEntries(11)));
        QCOMPARE(pages.size(), 2);
        QVERIFY(grayAt(pages[0], 300, 143) < 80);
        QVERIFY(grayAt(pages[0], 300, 146) > 240);
        // Page 2 starts with the totals, no rule over them.
        const QRect top(0, 0, 595, int(PdfDocument::pageHeight - 772));
        QVERIFY(inkBounds(pages[1], top).isNull());
        QVERIFY(inkBounds(pages[1], pages[1].rect()).top() > top.bottom());
    }

    void earningsAddUpToTheirTotal() {
        const PdfFile pdf(InvoiceGenerator::generateInvoice(project(85, entriesToTheSecond())));
        qint64 rows = 0;
        int count = 0;
        for (const PdfFile::Word& w : pdf.words()) {
            const std::optional<qint64> cents = amountInCents(w.text);
            if (cents && w.box.left() > 470) { // the earnings column
                rows += *cents;
                ++count;
            }
        }
        QCOMPARE(count, 14);
        QCOMPARE(rows, qint64(179165));
        QVERIFY(textOf(pdf).contains(QStringLiteral("Gesamtverdienst: 1.791,65 €")));
    }

    void searchableTextHasNoLigatures() {
        UserProfile::shared().setCompanyName(QStringLiteral("Grafikbüro Mustermann"));
        const PdfFile pdf(InvoiceGenerator::generateInvoice(
            project(60, {entry(QStringLiteral("Pflege der Auflagen und Effizienz"), 1, 3600)})));
        const QString text = pdf.text(false);
        QVERIFY(text.contains(QStringLiteral("Grafikbüro Mustermann")));
        QVERIFY(text.contains(QStringLiteral("Pflege der Auflagen und Effizienz")));
    }

    void taskCellShowsWhereItIsCut_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<bool>("withRate");
        QTest::addColumn<bool>("cut");
        const QString longTask = QStringLiteral(
            "Korrekturen nach Rückmeldung des Kunden mit einer sehr langen Liste von Wünschen "
            "zu Farben, Schriften und Bildern");
        QTest::newRow("cut, with rate") << longTask << true << true;
        QTest::newRow("cut, wide column without rate")
            << longTask + QStringLiteral(" auf allen Unterseiten der Website") << false << true;
        QTest::newRow("two whole lines")
            << QStringLiteral("Korrekturen nach Rückmeldung des Kunden") << true << false;
    }
    void taskCellShowsWhereItIsCut() {
        QFETCH(QString, task);
        QFETCH(bool, withRate);
        QFETCH(bool, cut);
        const PdfFile pdf(InvoiceGenerator::generateInvoice(
            project(withRate ? std::optional<double>(60) : std::nullopt, {entry(task, 1, 3600)})));
        // The first row's task cell: x from 50, y from 552 to 587.
        const double right = 50 + (withRate ? 0.4 : 0.55) * (PdfDocument::pageWidth - 100);
        QStringList shown;
        QSet<int> baselines;
        for (const PdfFile::Word& w : pdf.words()) {
            if (w.page == 1 && w.box.left() < right && w.box.bottom() > 552 && w.box.top() < 587) {
                QVERIFY2(w.box.left() >= 50 && w.box.right() <= right + 0.5, qPrintable(w.text));
                QVERIFY2(w.box.top() >= 552 - 0.5 && w.box.bottom() <= 587.5, qPrintable(w.text));
                shown << w.text;
                baselines.insert(qRound(w.box.top()));
            }
        }
        QCOMPARE(baselines.size(), 2);
        const QString text = shown.join(QLatin1Char(' '));
        if (!cut) {
            QCOMPARE(text, task);
            return;
        }
        const QChar ellipsis(0x2026);
        QVERIFY2(text.endsWith(ellipsis), qPrintable(text));
        const QString before = text.chopped(1).trimmed();
        QVERIFY2(task.startsWith(before), qPrintable(text));
    }

    void onlyTheIbanOfTheBankData() {
        UserProfile::shared().setIban(QStringLiteral("DE02 1005 0000 0123 4567 89"));
        const PdfFile pdf(InvoiceGenerator::generateInvoice(project(std::nullopt)));
        // y = 587 after an empty table: heading at 502, the IBAN at 462.
        const PdfFile::Word heading = pdf.word(QStringLiteral("Bankverbindung:"));
        const PdfFile::Word iban = pdf.word(QStringLiteral("IBAN:"));
        QVERIFY(heading.box.y() >= 501.5 && heading.box.y() <= 506);
        QVERIFY(iban.box.y() >= 461.5 && iban.box.y() <= 466);
        QVERIFY(!textOf(pdf).contains(QStringLiteral("BIC")));
    }

    void logoIsFittedAcrossThePage_data() {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSizeF>("drawn");
        QTest::newRow("reduced") << QSize(100, 50) << QSizeF(75, 37.5);
        QTest::newRow("kept") << QSize(40, 30) << QSizeF(40, 30);
    }
    void logoIsFittedAcrossThePage() {
        QFETCH(QSize, natural);
        QFETCH(QSizeF, drawn);
        UserProfile::shared().setLogoData(png(natural.width(), natural.height(), Qt::red));
        const QImage page = timeRecordPages(project(60)).value(0);
        const QRect red = inkBounds(page, page.rect(), isRed);
        QVERIFY(qAbs(red.width() - drawn.width()) <= 1 && qAbs(red.height() - drawn.height()) <= 1);
        QVERIFY(qAbs((red.left() + red.right() + 1) / 2.0 - 297.5) <= 1);
        QCOMPARE(red.top(), 50);
    }

    void bytesThatAreNoImageDrawNoLogo() {
        const QImage without = timeRecordPages(project(60)).value(0);
        UserProfile::shared().setLogoData(QByteArray("GIF89a but not really"));
        QCOMPARE(timeRecordPages(project(60)).value(0), without);
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(TestTimeRecordPdf)
#include "test_timerecordpdf.moc"
