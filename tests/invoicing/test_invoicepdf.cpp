#include "DocumentFixtures.h"
#include "PdfTools.h"
#include "TestHome.h"

#include "invoicing/FileNames.h"
#include "invoicing/PdfDrawing.h"
#include "invoicing/UpdatedInvoiceTemplate.h"
#include "platform/Formatting.h"

#include <QtTest>

#include <memory>

using namespace Fixtures;

namespace {

const QString notes = QStringLiteral("Bitte überweisen Sie den Betrag ohne Abzug.");

QByteArray invoice(const Project& project, const std::optional<Customer>& customer,
                   const QList<TimeEntry>& entries, const QString& notesText = QString(),
                   const QString& number = QStringLiteral("2026-001")) {
    return UpdatedInvoiceTemplate::generateInvoice(project, customer, number, entries, notesText);
}

QList<QImage> invoicePages(const Project& project, const std::optional<Customer>& customer,
                           const QList<TimeEntry>& entries, const QString& notesText = QString()) {
    auto document = PdfDocument::forImages(1);
    UpdatedInvoiceTemplate::drawInvoice(*document, project, customer, QStringLiteral("1"), entries,
                                        notesText);
    return document->pageImages();
}

const QString longEmail = QStringLiteral("kontakt@grafikbueros-mustermann.de");
const QString longCompany = QStringLiteral("Bäckerei Görtz Aktiengesellschaft");

// The words of the text line through `word` (same page, same height), from x on.
QList<PdfFile::Word> wordsBeside(const PdfFile& pdf, const PdfFile::Word& word, double fromX) {
    QList<PdfFile::Word> line;
    for (const PdfFile::Word& w : pdf.words()) {
        if (w.page == word.page && qAbs(w.box.center().y() - word.box.center().y()) < 2 &&
            w.box.left() >= fromX) {
            line.append(w);
        }
    }
    return line;
}

bool isRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

} // namespace

class TestInvoicePdf : public QObject {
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

    void everyTextOfAFullInvoice() {
        fillProfile(UserProfile::shared());
        const QList<TimeEntry> entries{
            entry(QStringLiteral("Entwurf der Startseite"), 3, 5400),
            entry(QStringLiteral("Abstimmung"), 2, 1200),
        };
        const PdfFile pdf(invoice(project(60), customer(), entries, notes));
        QString report;
        QVERIFY2(pdf.check(&report), qPrintable(report));
        QCOMPARE(pdf.pageCount(), 1);
        const QString text = pdf.text();
        const QStringList expected{
            // Customer column.
            QStringLiteral("Beispiel AG"),
            QStringLiteral("Musterfrau"),
            QStringLiteral("Hauptstraße 5"),
            QStringLiteral("80331 München"),
            // Sender column and invoice data.
            QStringLiteral("Max Mustermann"),
            QStringLiteral("Musterstraße 12"),
            QStringLiteral("10115 Berlin"),
            QStringLiteral("Tel: +49 30 1234567"),
            QStringLiteral("E-Mail: max@muster-design.de"),
            QStringLiteral("Rechnungsnummer: 2026-001"),
            QStringLiteral("Rechnungsdatum: 5. März 2026"),
            QStringLiteral("Zahlbar bis: 19. März 2026"),
            // Body.
            QStringLiteral("Rechnung"),
            QStringLiteral("Sehr geehrte Frau Musterfrau,"),
            QStringLiteral("vielen Dank für Ihren Auftrag und Ihr Vertrauen."),
            QStringLiteral("Für meine Arbeit stelle ich Ihnen folgende Summe in Rechnung:"),
            QStringLiteral("Beschreibung"),
            QStringLiteral("Dauer"),
            QStringLiteral("Stundensatz"),
            QStringLiteral("Betrag"),
            QStringLiteral("Entwurf der Startseite"),
            QStringLiteral("1 Std., 30 Min."),
            QStringLiteral("60,00 €"),
            QStringLiteral("90,00 €"),
            QStringLiteral("Abstimmung"),
            QStringLiteral("0 Std., 20 Min."),
            QStringLiteral("20,00 €"),
            QStringLiteral("Gesamtbetrag:"),
            QStringLiteral("110,00 €"),
            QStringLiteral("Ich danke Ihnen für die gute Zusammenarbeit."),
            QStringLiteral("Mit freundlichen Grüßen"),
            // Foot.
            notes,
            QStringLiteral("Steuernummer: 12/345/67890"),
            QStringLiteral("Finanzamt: Finanzamt Mitte"),
            QStringLiteral("USt-IdNr.: DE123456789"),
            QStringLiteral("Berliner Sparkasse"),
            QStringLiteral("IBAN: DE02 1005 0000 0123 4567 89"),
            QStringLiteral("BIC: BELADEBEXXX"),
        };
        for (const QString& line : expected) {
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n---\n") + text));
        }
        // Read by neither the letterhead nor the foot.
        for (const QString& absent : {QStringLiteral("Erika"), QStringLiteral("Muster Design GmbH"),
                                      QStringLiteral("www.muster-design.de"),
                                      QStringLiteral("Landesname"), QStringLiteral("erika@")}) {
            QVERIFY2(!text.contains(absent), qPrintable(absent));
        }
        // The sender's name closes the letter, after the greeting and a blank line.
        const PdfFile::Word greeting = pdf.word(QStringLiteral("Grüßen"));
        QList<PdfFile::Word> names;
        for (const PdfFile::Word& w : pdf.words()) {
            if (w.text == QStringLiteral("Mustermann")) {
                names.append(w);
            }
        }
        QCOMPARE(names.size(), 2); // letterhead and signature
        const double signature = std::min(names[0].box.y(), names[1].box.y());
        QVERIFY(greeting.box.y() - signature > 20 && greeting.box.y() - signature < 26);
    }

    void layoutUnderAFullLetterhead() {
        fillProfile(UserProfile::shared());
        const PdfFile pdf(invoice(project(60), customer(), numberedEntries(2)));
        // Five sender lines and three invoice lines: the body starts at y0 = 635.
        const PdfFile::Word title = pdf.word(QStringLiteral("Rechnung"));
        QVERIFY(title.box.y() >= 605 && title.box.y() + title.box.height() <= 625.5);
        const PdfFile::Word firstRow = pdf.word(QStringLiteral("01"));
        QVERIFY2(firstRow.box.y() >= 452 && firstRow.box.y() + firstRow.box.height() <= 466.5,
                 qPrintable(QString::number(firstRow.box.y())));
        // Invoice data right-aligned in the sender column ending at 581.65.
        const PdfFile::Word number = pdf.word(QStringLiteral("2026-001"));
        QVERIFY(qAbs(number.box.right() - 581.65) < 1.5);
        // The notes and tax lines keep their fixed places.
        const PdfFile::Word tax = pdf.word(QStringLiteral("Steuernummer:"));
        QVERIFY(qAbs(tax.box.x() - 307.5) < 1 && tax.box.y() >= 204 &&
                tax.box.y() + tax.box.height() <= 218.5);
    }

    void pagesHoldThirteenThenThirtyRows() {
        fillProfile(UserProfile::shared());
        const PdfFile pdf(invoice(project(60), customer(), numberedEntries(13 + 30 + 5)));
        QCOMPARE(pdf.pageCount(), 3);
        QCOMPARE(numberedRows(pdf.text(true, 1, 1)), 13);
        QCOMPARE(numberedRows(pdf.text(true, 2, 2)), 30);
        QCOMPARE(numberedRows(pdf.text(true, 3, 3)), 5);
        // A following page starts with the heads and nothing else of page 1.
        const QString second = pdf.text(true, 2, 2);
        QVERIFY(second.contains(QStringLiteral("Beschreibung")));
        QVERIFY(!second.contains(QStringLiteral("Rechnungsnummer")));
        QVERIFY(!second.contains(QStringLiteral("Gesamtbetrag")));
        const PdfFile::Word head = pdf.word(QStringLiteral("Beschreibung"), 2);
        QVERIFY(head.box.y() >= 778 && head.box.y() + head.box.height() <= 792.5);
        const PdfFile::Word row = pdf.word(QStringLiteral("14"), 2);
        QVERIFY(row.box.y() >= 743 && row.box.y() + row.box.height() <= 757.5);
        // Total, closing text and foot on the last page.
        QVERIFY(pdf.text(true, 3, 3).contains(QStringLiteral("Gesamtbetrag:")));
        QVERIFY(pdf.text(true, 3, 3).contains(QStringLiteral("2.880,00 €")));
        QVERIFY(pdf.text(true, 3, 3).contains(QStringLiteral("BIC: BELADEBEXXX")));
        // Every page is A4.
        int boxes = 0;
        for (const QString& line : pdf.infoLines(true)) {
            if (line.startsWith(QStringLiteral("Page")) &&
                line.contains(QStringLiteral("MediaBox"))) {
                ++boxes;
                QVERIFY(line.simplified().endsWith(QStringLiteral("0.00 0.00 595.00 842.00")));
            }
        }
        QCOMPARE(boxes, 3);
    }

    void withoutSenderLinesPageOneHoldsSeventeenRows() {
        const PdfFile pdf(invoice(project(60), std::nullopt, numberedEntries(18)));
        QCOMPARE(numberedRows(pdf.text(true, 1, 1)), 17);
        QCOMPARE(numberedRows(pdf.text(true, 2, 2)), 1);
        const PdfFile::Word number = pdf.word(QStringLiteral("Rechnungsnummer:"));
        QVERIFY(number.box.y() >= 773 && number.box.y() + number.box.height() <= 787.5);
    }

    void closingTextMovesOffTheFoot() {
        // 13 rows end page 1 at y = 247.6: the closing text would run into the
        // notes, so it moves to a page of its own with the notes and tax lines.
        fillProfile(UserProfile::shared());
        const PdfFile pdf(invoice(project(60), customer(), numberedEntries(13), notes));
        QCOMPARE(pdf.pageCount(), 2);
        const QString first = pdf.text(true, 1, 1);
        const QString second = pdf.text(true, 2, 2);
        QCOMPARE(numberedRows(first), 13);
        QVERIFY(first.contains(QStringLiteral("Gesamtbetrag:")));
        QVERIFY(!first.contains(QStringLiteral("Zusammenarbeit")));
        QVERIFY(!first.contains(QStringLiteral("Steuernummer")));
        QVERIFY(!first.contains(notes));
        QVERIFY(second.contains(QStringLiteral("Ich danke Ihnen für die gute Zusammenarbeit.")));
        QVERIFY(second.contains(notes));
        QVERIFY(second.contains(QStringLiteral("Steuernummer: 12/345/67890")));
        const PdfFile::Word closing = pdf.word(QStringLiteral("Zusammenarbeit."), 2);
        QVERIFY(closing.box.y() + closing.box.height() <= 792.5 && closing.box.y() > 700);

        // Nothing at the foot: the closing text stays below the table.
        UserProfile& profile = UserProfile::shared();
        for (auto setter :
             {&UserProfile::setTaxId, &UserProfile::setTaxOffice, &UserProfile::setVatId,
              &UserProfile::setBankName, &UserProfile::setIban, &UserProfile::setBic}) {
            (profile.*setter)(QString());
        }
        const PdfFile plain(invoice(project(60), customer(), numberedEntries(13)));
        QCOMPARE(plain.pageCount(), 1);
        QVERIFY(plain.text().contains(QStringLiteral("Zusammenarbeit")));
    }

    void closingTextMovesOnlyWhenItWouldOverlap_data() {
        QTest::addColumn<bool>("senderLines");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("withNotes");
        QTest::addColumn<int>("pages");
        // Under a full letterhead the closing text's lines reach down to
        // 356.44 - 16.8 n; the notes' place starts at 218.
        QTest::newRow("7 rows, notes") << true << 7 << true << 1;
        QTest::newRow("8 rows, notes") << true << 8 << true << 1;
        QTest::newRow("9 rows, notes: the closing text reaches the notes")
            << true << 9 << true << 2;
        QTest::newRow("12 rows, no notes") << true << 12 << false << 1;
        QTest::newRow("13 rows, no notes: the total reaches the tax lines")
            << true << 13 << false << 2;
        // Without sender lines the body starts 70 points higher.
        QTest::newRow("no sender lines, 13 rows, no notes") << false << 13 << false << 1;
        QTest::newRow("no sender lines, 12 rows, notes") << false << 12 << true << 1;
        QTest::newRow("no sender lines, 13 rows, notes") << false << 13 << true << 2;
    }
    void closingTextMovesOnlyWhenItWouldOverlap() {
        QFETCH(bool, senderLines);
        QFETCH(int, rows);
        QFETCH(bool, withNotes);
        QFETCH(int, pages);
        UserProfile& profile = UserProfile::shared();
        fillProfile(profile);
        if (!senderLines) {
            for (auto setter :
                 {&UserProfile::setFullName, &UserProfile::setAddress, &UserProfile::setPostalCode,
                  &UserProfile::setCity, &UserProfile::setPhone, &UserProfile::setEmail}) {
                (profile.*setter)(QString());
            }
        }
        const PdfFile pdf(
            invoice(project(60), customer(), numberedEntries(rows), withNotes ? notes : QString()));
        QCOMPARE(pdf.pageCount(), pages);
        QCOMPARE(numberedRows(pdf.text(true, 1, 1)), rows);
        // The closing text and the foot stand together on the last page.
        const QString last = pdf.text(true, pages, pages);
        QVERIFY(last.contains(QStringLiteral("Zusammenarbeit")));
        QVERIFY(last.contains(QStringLiteral("BIC: BELADEBEXXX")));
        QCOMPARE(last.contains(notes), withNotes);
        const QStringList faults = pdf.layoutFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void nothingOverlapsOrLeavesThePage_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("withNotes");
        QTest::addColumn<bool>("longFields");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("hours");
        QTest::newRow("13 rows, notes") << 13 << true << false << 1234.5 << 1.0;
        QTest::newRow("13 rows") << 13 << false << false << 1234.5 << 1.0;
        QTest::newRow("14 rows, notes") << 14 << true << false << 1234.5 << 1.0;
        QTest::newRow("14 rows") << 14 << false << false << 1234.5 << 1.0;
        QTest::newRow("long fields") << 2 << false << true << 1234.5 << 12.5;
        QTest::newRow("long fields, 13 rows, notes") << 13 << true << true << 1234.5 << 12.5;
        // Amounts of billions of euros and a duration of thousands of hours.
        QTest::newRow("absurd amounts") << 1 << false << false << 9'999'999.5 << 250.0;
        QTest::newRow("beyond the smallest size") << 2 << false << false << 9'999'999.5 << 12345.25;
    }
    void nothingOverlapsOrLeavesThePage() {
        QFETCH(int, rows);
        QFETCH(bool, withNotes);
        QFETCH(bool, longFields);
        QFETCH(double, rate);
        QFETCH(double, hours);
        fillProfile(UserProfile::shared());
        Customer recipient = customer();
        QList<TimeEntry> entries = numberedEntries(rows);
        if (longFields) {
            UserProfile::shared().setEmail(longEmail);
            UserProfile::shared().setBankName(longCompany + QStringLiteral(" und Partner"));
            recipient.company = longCompany;
            for (TimeEntry& e : entries) {
                e.taskName += QStringLiteral(": Konzeption, Gestaltung und Umsetzung der Seiten");
            }
        }
        for (TimeEntry& e : entries) {
            e.endTime = e.startTime.addingSeconds(hours * 3600);
        }
        const PdfFile pdf(
            invoice(project(rate), recipient, entries, withNotes ? notes : QString()));
        const QStringList faults = pdf.layoutFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The first row's cells stand apart: a figure that fills its column
        // does not run into the one beside it.
        const PdfFile::Word first = pdf.word(QStringLiteral("Aufgabe"), 1);
        QList<PdfFile::Word> row;
        for (const PdfFile::Word& w : pdf.words()) {
            if (w.page == 1 && w.box.center().y() > first.box.top() &&
                w.box.center().y() < first.box.bottom()) {
                row << w;
            }
        }
        std::sort(row.begin(), row.end(), [](const PdfFile::Word& a, const PdfFile::Word& b) {
            return a.box.left() < b.box.left();
        });
        QVERIFY(row.size() >= 5);
        for (qsizetype i = 1; i < row.size(); ++i) {
            QVERIFY2(row[i].box.left() - row[i - 1].box.right() >= 1.5,
                     qPrintable(row[i - 1].text + QLatin1Char(' ') + row[i].text));
        }
    }

    void figuresTooWideEvenWhenSmallerStayWhole() {
        // 123 trillion euros: too wide for its column even at the smallest size.
        QList<TimeEntry> entries = numberedEntries(1);
        entries[0].endTime = entries[0].startTime.addingSeconds(12'345'678.0 * 3600);
        const PdfFile pdf(invoice(project(9'999'999.5), customer(), entries));
        const QString text = pdf.text(false).replace(QChar(0x00A0), QLatin1Char(' '));
        QVERIFY(!text.contains(QChar(0x2026)));
        const QString amount = QStringLiteral("123.456.773.827.161,00");
        QVERIFY2(text.contains(amount + QStringLiteral(" €")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("9.999.999,50 €")));
        // Still aligned at the column's right edge.
        QVERIFY(qAbs(pdf.word(amount).box.right() -
                     pdf.word(QStringLiteral("Betrag")).box.right()) < 8);
    }

    void longFieldsAreSetSmallerNeverCut() {
        fillProfile(UserProfile::shared());
        UserProfile::shared().setEmail(longEmail);
        Customer recipient = customer();
        recipient.company = longCompany;
        const PdfFile pdf(
            invoice(project(85), recipient, {entry(QStringLiteral("Konzeption"), 2, 45000)}));
        // The address stays whole (not broken at its hyphen) in the sender column.
        const PdfFile::Word mail = pdf.word(longEmail);
        QCOMPARE(mail.page, 1);
        QVERIFY(mail.box.right() <= 581.65 + 0.5);
        QVERIFY(pdf.word(QStringLiteral("E-Mail:")).box.left() >= 381.65 - 0.5);
        // The company keeps to the customer column.
        const PdfFile::Word company = pdf.word(QStringLiteral("Aktiengesellschaft"));
        QVERIFY2(company.page == 1 && company.box.right() <= 213.35 + 0.5,
                 qPrintable(QString::number(company.box.right())));
        // "Gesamtbetrag:" stays in its cell.
        const PdfFile::Word label = pdf.word(QStringLiteral("Gesamtbetrag:"));
        QVERIFY(label.box.left() >= 371.75 - 0.5 && label.box.right() <= 446 + 0.5);
        // The duration stays in its column, all of it.
        const QList<PdfFile::Word> row =
            wordsBeside(pdf, pdf.word(QStringLiteral("Konzeption")), 0);
        QStringList duration;
        for (const PdfFile::Word& w : row) {
            if (w.box.center().x() > 297.5 && w.box.center().x() < 371.75) {
                QVERIFY2(w.box.left() >= 297.5 - 0.5 && w.box.right() <= 371.75 + 0.5,
                         qPrintable(w.text));
                duration << w.text;
            }
        }
        QCOMPARE(duration.join(QLatin1Char(' ')), QStringLiteral("12 Std., 30 Min."));
    }

    void closingTextStaysWhenItFits() {
        fillProfile(UserProfile::shared());
        const PdfFile pdf(invoice(project(60), customer(), numberedEntries(6), notes));
        QCOMPARE(pdf.pageCount(), 1);
        // yt - 126 stays above the notes' top at 218.
        const PdfFile::Word closing = pdf.word(QStringLiteral("Zusammenarbeit."));
        const PdfFile::Word note = pdf.word(QStringLiteral("Bitte"));
        QVERIFY(closing.box.y() > note.box.y() + note.box.height());
    }

    void salutationFollowsTheCustomer_data() {
        QTest::addColumn<bool>("withCustomer");
        QTest::addColumn<int>("gender");
        QTest::addColumn<QString>("line");
        QTest::newRow("no customer") << false << 0 << "Sehr geehrte Damen und Herren,";
        QTest::newRow("male") << true << int(Gender::male) << "Sehr geehrter Herr Musterfrau,";
        QTest::newRow("female") << true << int(Gender::female) << "Sehr geehrte Frau Musterfrau,";
        QTest::newRow("diverse") << true << int(Gender::diverse) << "Sehr geehrte(r) Musterfrau,";
    }
    void salutationFollowsTheCustomer() {
        QFETCH(bool, withCustomer);
        QFETCH(int, gender);
        QFETCH(QString, line);
        const std::optional<Customer> recipient =
            withCustomer ? std::optional<Customer>(customer(Gender(gender))) : std::nullopt;
        const QString text = PdfFile(invoice(project(60), recipient, {})).text();
        QVERIFY2(text.contains(line), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("Beispiel AG")), withCustomer);
        QVERIFY(!text.contains(QStringLiteral("Erika")));
    }

    void customerLinesWithGaps() {
        Customer c = customer();
        c.company.clear();
        c.postalCode.clear();
        const PdfFile pdf(invoice(project(60), c, {}));
        // Name on the first line, a leading space before the city on the third.
        const PdfFile::Word name = pdf.word(QStringLiteral("Musterfrau"));
        QVERIFY(name.box.y() >= 778 && name.box.y() + name.box.height() <= 792.5);
        const PdfFile::Word city = pdf.word(QStringLiteral("München"));
        QVERIFY(city.box.y() >= 750 && city.box.y() + city.box.height() <= 764.5);
        QVERIFY(city.box.x() > 51); // the leading space
    }

    void entriesArePricedWithTheirOwnRateFirst() {
        // The entry's own rate of 100 wins over the project's 50, as on the sheet.
        const QList<TimeEntry> entries{entry(QStringLiteral("Sonderleistung"), 1, 5400, 100),
                                       entry(QStringLiteral("Normal"), 2, 3600)};
        const QString text = PdfFile(invoice(project(50), std::nullopt, entries)).text();
        QVERIFY(text.contains(QStringLiteral("100,00 €")));
        QVERIFY(text.contains(QStringLiteral("150,00 €")));
        QVERIFY(text.contains(QStringLiteral("50,00 €")));
        QVERIFY(text.contains(QStringLiteral("200,00 €"))); // 150 + 50
    }

    void totalIsTheSumOfItsRows() {
        // Durations to the second at 85 €/h: every row is printed to the cent
        // and "Gesamtbetrag" adds up exactly those amounts, over both pages.
        fillProfile(UserProfile::shared());
        const PdfFile pdf(invoice(project(85), customer(), entriesToTheSecond()));
        QCOMPARE(pdf.pageCount(), 2);
        const PdfFile::Word label = pdf.word(QStringLiteral("Gesamtbetrag:"));
        QVERIFY(label.page > 0);
        qint64 rowCents = 0;
        int rows = 0;
        std::optional<qint64> total;
        for (const PdfFile::Word& w : pdf.words()) {
            const std::optional<qint64> cents = amountInCents(w.text);
            if (!cents || w.box.left() < 446) {
                continue; // not in the amount column
            }
            if (w.page == label.page && qAbs(w.box.center().y() - label.box.center().y()) < 3) {
                total = cents;
            } else {
                rowCents += *cents;
                ++rows;
            }
        }
        QCOMPARE(rows, 14);
        QVERIFY(total);
        QCOMPARE(*total, rowCents);
        QCOMPARE(*total, qint64(179165));
    }

    void projectWithoutRateBillsNothing() {
        const QString text = PdfFile(invoice(project(std::nullopt), std::nullopt,
                                             {entry(QStringLiteral("A"), 1, 3600)}))
                                 .text();
        QCOMPARE(text.count(QStringLiteral("0,00 €")), 3); // rate, amount, total
    }

    void emptyInvoiceStillHasHeadsAndTotal() {
        const PdfFile pdf(invoice(project(60), std::nullopt, {}));
        const QString text = pdf.text();
        QVERIFY(text.contains(QStringLiteral("Beschreibung")));
        QVERIFY(text.contains(QStringLiteral("Gesamtbetrag:")));
        QVERIFY(text.contains(QStringLiteral("0,00 €")));
        QVERIFY(text.contains(QStringLiteral("Rechnungsnummer:")));
    }

    void runningEntryRunsToNowAndOrderIsStable() {
        TimeEntry running = entry(QStringLiteral("Läuft noch"), 0, 0, std::nullopt, -2 * 3600);
        running.endTime.reset();
        TimeEntry same1 = entry(QStringLiteral("Erster"), 5, 600);
        TimeEntry same2 = entry(QStringLiteral("Zweiter"), 5, 600);
        const QString text =
            PdfFile(invoice(project(60), std::nullopt, {running, same2, same1})).text(false);
        QVERIFY(text.contains(QStringLiteral("2 Std., 0 Min.")));
        QVERIFY(text.contains(QStringLiteral("120,00 €")));
        QVERIFY(text.indexOf(QStringLiteral("Zweiter")) < text.indexOf(QStringLiteral("Erster")));
        QVERIFY(text.indexOf(QStringLiteral("Erster")) < text.indexOf(QStringLiteral("Läuft")));
    }

    void longFiguresAndDescriptionsInOneLineCells() {
        const QString task = QStringLiteral("Sehr lange Beschreibung einer Aufgabe die ganz sicher "
                                            "nicht in eine Zeile passt und abgeschnitten wird");
        const PdfFile pdf(invoice(project(60), std::nullopt, {entry(task, 1, 12 * 3600 + 1800)}));
        const QString text = pdf.text(false);
        // The duration keeps both units even in DejaVu Sans's wide figures.
        QVERIFY2(text.contains(QStringLiteral("12 Std., 30 Min.")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Gesamtbetrag:")));
        QVERIFY(text.contains(QStringLiteral("750,00 €")));
        QVERIFY(text.contains(QStringLiteral("Sehr lange Beschreibung")));
        QVERIFY(!text.contains(QStringLiteral("abgeschnitten")));
    }

    void notesAreDrawnOnlyWhenGivenAndCutAtTheirBox() {
        QString longNotes;
        for (int i = 1; i <= 20; ++i) {
            longNotes += QStringLiteral("Hinweis %1\n").arg(i, 2, 10, QLatin1Char('0'));
        }
        const QString text = PdfFile(invoice(project(60), std::nullopt, {}, longNotes)).text();
        QVERIFY(text.contains(QStringLiteral("Hinweis 01")));
        QVERIFY(text.contains(QStringLiteral("Hinweis 12")));
        QVERIFY(!text.contains(QStringLiteral("Hinweis 13"))); // 140 points hold 12 lines
        const QString none = PdfFile(invoice(project(60), std::nullopt, {}, QString())).text();
        QVERIFY(!none.contains(QStringLiteral("Hinweis")));
    }

    void metadataNamesTheSender_data() {
        QTest::addColumn<QString>("fullName");
        QTest::newRow("plain") << QStringLiteral("Max Mustermann");
        QTest::newRow("parentheses and umlauts") << QStringLiteral("Jörg (Müller) \\ Söhne)");
        QTest::newRow("empty") << QString();
    }
    void metadataNamesTheSender() {
        QFETCH(QString, fullName);
        UserProfile::shared().setFullName(fullName);
        const PdfFile pdf(invoice(project(60), std::nullopt, numberedEntries(1)));
        QString report;
        QVERIFY2(pdf.check(&report), qPrintable(report));
        const auto info = pdf.info();
        QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Plumewarden"));
        QCOMPARE(info.value(QStringLiteral("Author")), fullName);
    }

    void logoIsFittedIntoItsColumn_data() {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSizeF>("drawn");
        QTest::newRow("reduced") << QSize(100, 50) << QSizeF(70, 35);
        QTest::newRow("kept") << QSize(40, 30) << QSizeF(40, 30);
    }
    void logoIsFittedIntoItsColumn() {
        QFETCH(QSize, natural);
        QFETCH(QSizeF, drawn);
        UserProfile::shared().setLogoData(png(natural.width(), natural.height(), Qt::red));
        const QList<QImage> pages = invoicePages(project(60), customer(), numberedEntries(1));
        const QRect red = inkBounds(pages.value(0), pages.value(0).rect(), isRed);
        QVERIFY(qAbs(red.width() - drawn.width()) <= 1 && qAbs(red.height() - drawn.height()) <= 1);
        // Centred in the logo column (213.35 to 381.65), top edge at y = 792.
        QVERIFY(qAbs((red.left() + red.right() + 1) / 2.0 - 297.5) <= 1);
        QCOMPARE(red.top(), 50);
    }

    void bytesThatAreNoImageDrawNoLogo() {
        const QList<QImage> without = invoicePages(project(60), customer(), numberedEntries(2));
        UserProfile::shared().setLogoData(QByteArray("this is not an image"));
        const QList<QImage> with = invoicePages(project(60), customer(), numberedEntries(2));
        QCOMPARE(with.size(), 1);
        QCOMPARE(with.first(), without.first());
        const PdfFile pdf(invoice(project(60), customer(), numberedEntries(2)));
        QString report;
        QVERIFY2(pdf.check(&report), qPrintable(report));
    }

    void proposedFileNamesAreSafe_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "Website"
                               << "Website";
        QTest::newRow("slash") << "Kunde/Website"
                               << "Kunde-Website";
        QTest::newRow("parent folder") << "../../etc"
                                       << "..-..-etc";
        QTest::newRow("controls") << QStringLiteral("A\nB\tC\u0007") << "A-B-C-";
        QTest::newRow("umlauts and spaces") << "Größe & Co."
                                            << "Größe & Co.";
    }
    void proposedFileNamesAreSafe() {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(safeFileNameComponent(name), safe);
        QCOMPARE(proposedTimeRecordFileName(name), safe + QStringLiteral(".pdf"));
        QCOMPARE(proposedInvoiceFileName(name, Date(now)),
                 QStringLiteral("Rechnung_") + safe + QStringLiteral("_2026-03-05.pdf"));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(TestInvoicePdf)
#include "test_invoicepdf.moc"
