#include "invoicing/UpdatedInvoiceTemplate.h"

#include "customers/UserProfile.h"
#include "invoicing/DocumentFormats.h"
#include "invoicing/InvoiceAmounts.h"
#include "invoicing/PdfDrawing.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Formatting.h"

#include <algorithm>
#include <array>

namespace {

using Pdf::Alignment;
using Pdf::TextStyle;

constexpr double W = PdfDocument::pageWidth;
constexpr double H = PdfDocument::pageHeight;
constexpr double cw = W - 100;
constexpr double top = H - 50;

// Letterhead columns.
constexpr double customerX = 50;
constexpr double customerWidth = 0.33 * cw;
constexpr double logoX = 50 + 0.33 * cw;
constexpr double logoWidth = 0.34 * cw;
constexpr double senderX = 50 + 0.67 * cw;
constexpr double senderWidth = 200;
constexpr double logoBox = 70;
constexpr double lineStep = 14;

// Table columns.
struct Column {
    const char* head;
    double x;
    double width;
};
constexpr std::array<Column, 4> columns{{
    {"Beschreibung", 50, 0.5 * cw},
    {"Dauer", 50 + 0.5 * cw, 0.15 * cw},
    {"Stundensatz", 50 + 0.65 * cw, 0.15 * cw},
    {"Betrag", 50 + 0.8 * cw, 0.2 * cw},
}};
constexpr double rowStep = 16.8;
constexpr double pageBreakBelow = 260;

// The foot of the last page: notes on the left, tax and bank lines on the right.
constexpr double footTop = 218;
constexpr double notesWidth = 0.5 * cw - 10;
constexpr double taxX = 0.5 * cw + 60;

TextStyle style(double size, bool bold, Alignment alignment, bool field = false) {
    Pdf::Paragraph paragraph{alignment, 0, 0, !field};
    paragraph.fits = field;
    return TextStyle{size, bold, Pdf::Colors::black, paragraph};
}

// The letter's running texts (introduction, closing text, notes) wrap.
const TextStyle regularLeft = style(10, false, Alignment::Left);
const TextStyle title = style(16, true, Alignment::Left);
// Every other text is a one-line field: set smaller when it is too wide for its
// cell, never split and never outside the cell.
const TextStyle fieldLeft = style(10, false, Alignment::Left, true);
const TextStyle fieldRight = style(10, false, Alignment::Right, true);
const TextStyle boldFieldLeft = style(10, true, Alignment::Left, true);
const TextStyle boldFieldRight = style(10, true, Alignment::Right, true);

// Durations and amounts are fitted as the fields are, but never lose a digit:
// beyond the smallest size they are drawn whole all the same.
TextStyle whole(TextStyle style) {
    style.paragraph->elides = false;
    return style;
}
const TextStyle numberRight = whole(fieldRight);
const TextStyle boldNumberRight = whole(boldFieldRight);
// The texts of a row keep this far apart, however wide they are: the
// description ends this far left of its column's end, the rate and the amount
// start this far right of their columns' start (the duration, right-aligned
// between them, keeps its whole column).
constexpr double cellGap = 4;

QRectF rowCell(const Column& column, double y, double leftGap, double rightGap = 0) {
    return QRectF(column.x + leftGap, y, column.width - leftGap - rightGap, 14);
}

QString salutation(const std::optional<Customer>& customer) {
    QString line = QStringLiteral("Sehr geehrte");
    if (!customer) {
        line += QStringLiteral(" Damen und Herren");
    } else {
        switch (customer->gender) {
        case Gender::male:
            line += QStringLiteral("r Herr");
            break;
        case Gender::female:
            line += QStringLiteral(" Frau");
            break;
        case Gender::diverse:
            line += QStringLiteral("(r)");
            break;
        }
        line += QLatin1Char(' ') + customer->name;
    }
    return line + QLatin1Char(',');
}

void drawHeads(PdfDocument& document, double y) {
    for (size_t k = 0; k < columns.size(); ++k) {
        document.drawText(QString::fromLatin1(columns[k].head),
                          QRectF(columns[k].x, y, columns[k].width, 14),
                          k == 0 ? boldFieldLeft : boldFieldRight);
    }
}

const QString totalLabel = QStringLiteral("Gesamtbetrag:");

// Where a text drawn into `rect` really lies: its lines, from the top edge down.
QRectF textExtent(const QString& text, const QRectF& rect, const TextStyle& style) {
    const QSizeF used = PdfDocument::measure(text, style, rect.size());
    double x = rect.x();
    switch (style.paragraph.value_or(Pdf::Paragraph{}).alignment) {
    case Alignment::Right:
        x = rect.right() - used.width();
        break;
    case Alignment::Center:
        x = rect.center().x() - used.width() / 2;
        break;
    case Alignment::Left:
        break;
    }
    return QRectF(x, rect.y() + rect.height() - used.height(), used.width(), used.height());
}

void drawLogo(PdfDocument& document, const std::optional<QByteArray>& logoData) {
    if (!logoData) {
        return;
    }
    const std::optional<QImage> image = PdfDocument::decodeImage(*logoData);
    if (!image) {
        return;
    }
    const QSizeF size = PdfDocument::fittedSize(QSizeF(image->size()), logoBox);
    document.drawImage(*image, QRectF(logoX + (logoWidth - size.width()) / 2, top - size.height(),
                                      size.width(), size.height()));
}

} // namespace

QByteArray UpdatedInvoiceTemplate::generateInvoice(const Project& project,
                                                   const std::optional<Customer>& customer,
                                                   const QString& invoiceNumber,
                                                   const QList<TimeEntry>& selectedEntries,
                                                   const QString& additionalNotes) {
    PdfDocument document(
        Pdf::Metadata{QStringLiteral("Plumewarden"), UserProfile::shared().fullName()});
    if (!document.isValid()) {
        return {};
    }
    drawInvoice(document, project, customer, invoiceNumber, selectedEntries, additionalNotes);
    return document.finish();
}

void UpdatedInvoiceTemplate::drawInvoice(PdfDocument& document, const Project& project,
                                         const std::optional<Customer>& customer,
                                         const QString& invoiceNumber,
                                         const QList<TimeEntry>& selectedEntries,
                                         const QString& additionalNotes) {
    const UserProfile& profile = UserProfile::shared();
    document.beginPage();

    drawLogo(document, profile.logoData());

    if (customer) {
        QStringList lines;
        if (!customer->company.isEmpty()) {
            lines << customer->company;
        }
        lines << customer->name;
        if (!customer->address.isEmpty()) {
            lines << customer->address;
        }
        if (!customer->postalCode.isEmpty() || !customer->city.isEmpty()) {
            lines << customer->postalCode + QLatin1Char(' ') + customer->city;
        }
        for (int i = 1; i <= lines.size(); ++i) {
            document.drawText(lines[i - 1],
                              QRectF(customerX, top - lineStep * i, customerWidth, lineStep),
                              fieldLeft);
        }
    }

    QStringList sender;
    if (!profile.fullName().isEmpty()) {
        sender << profile.fullName();
    }
    if (!profile.address().isEmpty()) {
        sender << profile.address();
    }
    if (!profile.postalCode().isEmpty() || !profile.city().isEmpty()) {
        sender << profile.postalCode() + QLatin1Char(' ') + profile.city();
    }
    if (!profile.phone().isEmpty()) {
        sender << QStringLiteral("Tel: ") + profile.phone();
    }
    if (!profile.email().isEmpty()) {
        sender << QStringLiteral("E-Mail: ") + profile.email();
    }
    const int n = int(sender.size());
    for (int i = 1; i <= n; ++i) {
        document.drawText(sender[i - 1], QRectF(senderX, top - lineStep * i, senderWidth, lineStep),
                          fieldRight);
    }

    const Date now = Clock::now();
    const QStringList invoiceData{
        QStringLiteral("Rechnungsnummer: ") + invoiceNumber,
        QStringLiteral("Rechnungsdatum: ") + Formatting::dateInStyle(now, Formatting::Style::Long),
        QStringLiteral("Zahlbar bis: ") +
            Formatting::dateInStyle(Calendar::addingDays(now, 14), Formatting::Style::Long),
    };
    const int m = int(invoiceData.size());
    for (int j = 1; j <= m; ++j) {
        document.drawText(
            invoiceData[j - 1],
            QRectF(senderX, top - lineStep * n - 5 - lineStep * j, senderWidth, lineStep),
            fieldRight);
    }
    const double yR = top - 5 - lineStep * (n + m);
    const double y0 = yR - 40;

    document.drawText(QStringLiteral("Rechnung"), QRectF(50, y0 - 30, cw, 20), title);
    document.drawText(salutation(customer), QRectF(50, y0 - 64, cw, 14), fieldLeft);
    document.drawText(
        QStringLiteral("vielen Dank für Ihren Auftrag und Ihr Vertrauen.\n"
                       "Für meine Arbeit stelle ich Ihnen folgende Summe in Rechnung:"),
        QRectF(50, y0 - 120, cw, 42), regularLeft);

    const double yh = y0 - 134;
    drawHeads(document, yh - 14);
    document.strokeLine(QPointF(50, yh - 21), QPointF(50 + cw, yh - 21), Pdf::Colors::gray, 0.5);
    double y = yh - 35;

    QList<TimeEntry> entries = selectedEntries;
    std::stable_sort(entries.begin(), entries.end(), [](const TimeEntry& a, const TimeEntry& b) {
        return a.startTime < b.startTime;
    });

    DocumentFormats formats;
    const auto amountText = [&](double amount) {
        return formats.currencyText(amount).value_or(QString());
    };
    const auto durationText = [&](double seconds) {
        return formats.hoursAndMinutes(seconds, Formatting::UnitsStyle::Abbreviated, true)
            .value_or(QString());
    };
    for (const TimeEntry& entry : entries) {
        if (y < pageBreakBelow) {
            document.endPage();
            document.beginPage();
            drawHeads(document, 778);
            document.strokeLine(QPointF(50, 771), QPointF(50 + cw, 771), Pdf::Colors::gray, 0.5);
            y = 757;
        }
        // Priced as the invoice sheet and the archive price it, each row to the
        // cent, so the total below is the sum of what the rows say.
        const double rate = InvoiceAmounts::rate(entry, project.hourlyRate);
        const double amount = InvoiceAmounts::rowAmount(entry, project.hourlyRate, now);

        document.drawText(entry.taskName, rowCell(columns[0], y - 14, 0, cellGap), fieldLeft);
        document.drawText(durationText(entry.span(now)), rowCell(columns[1], y - 14, 0),
                          numberRight);
        document.drawText(amountText(rate), rowCell(columns[2], y - 14, cellGap), numberRight);
        document.drawText(amountText(amount), rowCell(columns[3], y - 14, cellGap), numberRight);
        y -= rowStep;
    }
    const double total = InvoiceAmounts::total(entries, project.hourlyRate, now);

    const double yt = y - 7;
    const QString totalText = amountText(total);
    const QRectF labelRect(columns[2].x, yt - 28, columns[2].width, 14);
    const QRectF totalRect = rowCell(columns[3], yt - 28, cellGap);
    document.strokeLine(QPointF(50, yt), QPointF(50 + cw, yt), Pdf::Colors::gray, 0.5);
    document.drawText(totalLabel, labelRect, boldFieldLeft);
    document.drawText(totalText, totalRect, boldNumberRight);

    QStringList taxLines;
    const auto addTaxLine = [&](const QString& prefix, const QString& value) {
        if (!value.isEmpty()) {
            taxLines << prefix + value;
        }
    };
    addTaxLine(QStringLiteral("Steuernummer: "), profile.taxId());
    addTaxLine(QStringLiteral("Finanzamt: "), profile.taxOffice());
    addTaxLine(QStringLiteral("USt-IdNr.: "), profile.vatId());
    addTaxLine(QString(), profile.bankName());
    addTaxLine(QStringLiteral("IBAN: "), profile.iban());
    addTaxLine(QStringLiteral("BIC: "), profile.bic());
    const QRectF notesRect(50, 78, notesWidth, 140);
    const auto taxRect = [&](int k) {
        return QRectF(taxX, footTop - lineStep * k, notesWidth, lineStep);
    };

    // The closing text follows the table. Only where it or the total would
    // really run into the notes' place or the tax lines does it move to a page
    // of its own, and the foot goes with it, to stay at the foot of the last
    // page. The notes own their whole box: the closing text never stands
    // between them and the page's foot.
    const QString closing = QStringLiteral("Ich danke Ihnen für die gute Zusammenarbeit.\n"
                                           "Mit freundlichen Grüßen\n\n") +
                            profile.fullName();
    QList<QRectF> foot;
    if (!additionalNotes.isEmpty()) {
        foot << notesRect;
    }
    for (int k = 1; k <= taxLines.size(); ++k) {
        foot << textExtent(taxLines[k - 1], taxRect(k), fieldLeft);
    }
    const QList<QRectF> closingBlock{
        textExtent(totalLabel, labelRect, boldFieldLeft),
        textExtent(totalText, totalRect, boldNumberRight),
        textExtent(closing, QRectF(50, yt - 126, cw, 70), regularLeft),
    };
    const bool overlaps = std::any_of(foot.cbegin(), foot.cend(), [&](const QRectF& part) {
        return std::any_of(closingBlock.cbegin(), closingBlock.cend(),
                           [&](const QRectF& block) { return block.intersects(part); });
    });
    double closingTop = yt - 56;
    if (overlaps) {
        document.endPage();
        document.beginPage();
        closingTop = top;
    }
    document.drawText(closing, QRectF(50, closingTop - 70, cw, 70), regularLeft);

    if (!additionalNotes.isEmpty()) {
        document.drawText(additionalNotes, notesRect, regularLeft);
    }
    for (int k = 1; k <= taxLines.size(); ++k) {
        document.drawText(taxLines[k - 1], taxRect(k), fieldLeft);
    }
    document.endPage();
}
