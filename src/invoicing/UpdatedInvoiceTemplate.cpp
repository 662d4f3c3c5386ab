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

TextStyle style(double size, bool bold, Alignment alignment, bool wraps = true) {
    return TextStyle{size, bold, Pdf::Colors::black, Pdf::Paragraph{alignment, 0, 0, wraps}};
}

const TextStyle regularLeft = style(10, false, Alignment::Left);
const TextStyle regularRight = style(10, false, Alignment::Right);
const TextStyle boldLeft = style(10, true, Alignment::Left);
const TextStyle boldRight = style(10, true, Alignment::Right);
const TextStyle title = style(16, true, Alignment::Left);
// Figures stay on one line: a duration or an amount is never shown in part.
const TextStyle figureRight = style(10, false, Alignment::Right, false);
const TextStyle boldFigureLeft = style(10, true, Alignment::Left, false);
const TextStyle boldFigureRight = style(10, true, Alignment::Right, false);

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
                          k == 0 ? boldLeft : boldRight);
    }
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
                              regularLeft);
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
                          regularRight);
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
            regularRight);
    }
    const double yR = top - 5 - lineStep * (n + m);
    const double y0 = yR - 40;

    document.drawText(QStringLiteral("Rechnung"), QRectF(50, y0 - 30, cw, 20), title);
    document.drawText(salutation(customer), QRectF(50, y0 - 64, cw, 14), regularLeft);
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

        document.drawText(entry.taskName, QRectF(columns[0].x, y - 14, columns[0].width, 14),
                          regularLeft);
        document.drawText(durationText(entry.span(now)),
                          QRectF(columns[1].x, y - 14, columns[1].width, 14), figureRight);
        document.drawText(amountText(rate), QRectF(columns[2].x, y - 14, columns[2].width, 14),
                          figureRight);
        document.drawText(amountText(amount), QRectF(columns[3].x, y - 14, columns[3].width, 14),
                          figureRight);
        y -= rowStep;
    }
    const double total = InvoiceAmounts::total(entries, project.hourlyRate, now);

    const double yt = y - 7;
    document.strokeLine(QPointF(50, yt), QPointF(50 + cw, yt), Pdf::Colors::gray, 0.5);
    document.drawText(QStringLiteral("Gesamtbetrag:"),
                      QRectF(columns[2].x, yt - 28, columns[2].width, 14), boldFigureLeft);
    document.drawText(amountText(total), QRectF(columns[3].x, yt - 28, columns[3].width, 14),
                      boldFigureRight);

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
    const bool hasFoot = !additionalNotes.isEmpty() || !taxLines.isEmpty();

    // The closing text follows the table; when it would run into the notes and
    // the tax lines, it moves to a page of its own, and the foot goes with it
    // so that it stays at the foot of the last page.
    double closingTop = yt - 56;
    if (hasFoot && closingTop - 70 < footTop) {
        document.endPage();
        document.beginPage();
        closingTop = top;
    }
    document.drawText(QStringLiteral("Ich danke Ihnen für die gute Zusammenarbeit.\n"
                                     "Mit freundlichen Grüßen\n\n") +
                          profile.fullName(),
                      QRectF(50, closingTop - 70, cw, 70), regularLeft);

    if (!additionalNotes.isEmpty()) {
        document.drawText(additionalNotes, QRectF(50, 78, notesWidth, 140), regularLeft);
    }
    for (int k = 1; k <= taxLines.size(); ++k) {
        document.drawText(taxLines[k - 1], QRectF(taxX, footTop - lineStep * k, notesWidth, 14),
                          regularLeft);
    }
    document.endPage();
}
