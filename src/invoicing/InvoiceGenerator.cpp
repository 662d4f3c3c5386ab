#include "invoicing/InvoiceGenerator.h"

#include "customers/UserProfile.h"
#include "invoicing/DocumentFormats.h"
#include "invoicing/PdfDrawing.h"
#include "platform/Clock.h"
#include "platform/Formatting.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

using Pdf::Alignment;
using Pdf::TextStyle;

constexpr double W = PdfDocument::pageWidth;
constexpr double H = PdfDocument::pageHeight;
constexpr double cw = W - 100;
constexpr double top = H - 50;
constexpr double logoBox = 75;
constexpr double rowHeight = 35;
constexpr double rowStep = 40;
constexpr double pageBreakBelow = 70;
// The lowest point a row may reach (a row starts at y >= 70 and is 35 high);
// the closing block keeps to the same lower limit.
constexpr double lowestPoint = pageBreakBelow - rowHeight;

const TextStyle senderStyle{10, false, Pdf::Colors::black, std::nullopt};
const TextStyle titleStyle{18, true, Pdf::Colors::black, std::nullopt};
const TextStyle infoStyle{12, false, Pdf::Colors::black, std::nullopt};
const TextStyle headStyle{12, true, Pdf::Colors::white, Pdf::Paragraph{Alignment::Left, 5, 5}};
const TextStyle taskStyle{11, false, Pdf::Colors::black, Pdf::Paragraph{Alignment::Left, 5, 5}};
const TextStyle cellStyle{11, false, Pdf::Colors::black, Pdf::Paragraph{Alignment::Center, 0, 0}};
const TextStyle totalStyle{12, true, Pdf::Colors::darkGray, std::nullopt};

struct Column {
    QString head;
    double x;
    double width;
};

QList<Column> columnsFor(bool withRate) {
    const double first = withRate ? 0.4 * cw : 0.55 * cw;
    const double other = 0.15 * cw;
    QList<Column> columns{{QStringLiteral("Aufgabe"), 50, first}};
    QStringList heads{QStringLiteral("Startzeit"), QStringLiteral("Endzeit"),
                      QStringLiteral("Dauer")};
    if (withRate) {
        heads << QStringLiteral("Verdienst");
    }
    double x = 50 + first;
    for (const QString& head : heads) {
        columns.append({head, x, other});
        x += other;
    }
    return columns;
}

void drawHeadBar(PdfDocument& document, const QList<Column>& columns, double barY, double headY) {
    document.fillRect(QRectF(50, barY, cw, 30), Pdf::Colors::darkGray);
    for (const Column& column : columns) {
        document.drawText(column.head, QRectF(column.x, headY, column.width, 20), headStyle);
    }
}

QString dateAndTime(const DocumentFormats& formats, Date date) {
    return formats.day(date) + QLatin1Char('\n') + formats.timeOfDay(date);
}

QString rowDuration(DocumentFormats& formats, double seconds) {
    const std::optional<QString> text =
        formats.hoursAndMinutes(seconds, Formatting::UnitsStyle::Abbreviated, false);
    if (!text) {
        return QStringLiteral("-");
    }
    // A cell too narrow for "5 Std., 31 Min." breaks between the units, never
    // between a number and its unit.
    QString unbroken = *text;
    for (qsizetype i = 1; i < unbroken.size(); ++i) {
        if (unbroken[i] == QLatin1Char(' ') && unbroken[i - 1].isDigit()) {
            unbroken[i] = QChar(0x00A0);
        }
    }
    return unbroken;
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
    document.drawImage(
        *image, QRectF((W - size.width()) / 2, top - size.height(), size.width(), size.height()));
}

void drawSenderBlock(PdfDocument& document, const UserProfile& profile) {
    double y = top;
    const auto line = [&](const QString& text) {
        document.drawText(text, QPointF(W - 200, y), senderStyle);
        y -= 14;
    };
    const auto lineWhenSet = [&](const QString& prefix, const QString& value) {
        if (!value.isEmpty()) {
            line(prefix + value);
        }
    };
    lineWhenSet(QString(), profile.companyName());
    lineWhenSet(QString(), profile.fullName());
    lineWhenSet(QString(), profile.address());
    if (!profile.postalCode().isEmpty() || !profile.city().isEmpty()) {
        line(profile.postalCode() + QLatin1Char(' ') + profile.city());
    }
    y -= 5;
    lineWhenSet(QStringLiteral("Tel: "), profile.phone());
    lineWhenSet(QStringLiteral("E-Mail: "), profile.email());
    lineWhenSet(QStringLiteral("Web: "), profile.website());
    y -= 5;
    lineWhenSet(QStringLiteral("Steuernummer: "), profile.taxId());
    lineWhenSet(QStringLiteral("USt-IdNr.: "), profile.vatId());
}

} // namespace

QByteArray InvoiceGenerator::generateInvoice(const Project& project) {
    PdfDocument document;
    if (!document.isValid()) {
        return {};
    }
    drawTimeRecord(document, project);
    return document.finish();
}

void InvoiceGenerator::drawTimeRecord(PdfDocument& document, const Project& project) {
    const UserProfile& profile = UserProfile::shared();
    const std::optional<double> rate = project.hourlyRate;
    const QList<Column> columns = columnsFor(rate.has_value());
    document.beginPage();

    drawLogo(document, profile.logoData());
    drawSenderBlock(document, profile);

    const QString title = QStringLiteral("Zeiterfassung: ") + project.name;
    document.drawText(title, QRectF(QPointF(50, H - 150), PdfDocument::measure(title, titleStyle)),
                      titleStyle);
    document.drawText(QStringLiteral("Erstellt am ") +
                          Formatting::dateInStyle(Clock::now(), Formatting::Style::Long),
                      QPointF(50, H - 175), infoStyle);
    if (rate) {
        document.drawText(QStringLiteral("Stundensatz: ") + Formatting::currency(*rate),
                          QPointF(50, H - 200), infoStyle);
    }

    drawHeadBar(document, columns, 597, 602);
    double y = 587;

    QList<TimeEntry> entries = project.entries;
    std::stable_sort(entries.begin(), entries.end(), [](const TimeEntry& a, const TimeEntry& b) {
        return a.startTime > b.startTime;
    });

    DocumentFormats formats;
    double totalSeconds = 0;
    double totalEarnings = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TimeEntry& entry = entries[i];
        if (y < pageBreakBelow) {
            document.endPage();
            document.beginPage();
            drawHeadBar(document, columns, 752, 752);
            y = 732;
        }
        if (!entry.endTime) {
            continue;
        }
        const double duration = entry.endTime->secondsSince(entry.startTime);
        totalSeconds += duration;
        QVarLengthArray<QString, 5> cells{entry.taskName, dateAndTime(formats, entry.startTime),
                                          dateAndTime(formats, *entry.endTime),
                                          rowDuration(formats, duration)};
        if (rate) {
            const double earnings = duration / 3600.0 * *rate;
            totalEarnings += earnings;
            cells.append(formats.currency(earnings));
        }
        if (i % 2 == 1) {
            document.fillRect(QRectF(50, y - rowHeight, cw, rowHeight), Pdf::Colors::lightGray);
        }
        for (qsizetype k = 0; k < cells.size(); ++k) {
            document.drawText(cells[k],
                              QRectF(columns[k].x, y - rowHeight, columns[k].width, rowHeight),
                              k == 0 ? taskStyle : cellStyle);
        }
        y -= rowStep;
    }

    // The rule, the totals and the bank lines stay together below the table;
    // when the lowest of them would fall below the page's usable area, they
    // move to a new page.
    const bool hasBank =
        !profile.bankName().isEmpty() || !profile.iban().isEmpty() || !profile.bic().isEmpty();
    const int bankLines = int(!profile.bankName().isEmpty()) + int(!profile.iban().isEmpty()) +
                          int(!profile.bic().isEmpty());
    double lowest = rate ? y - 65 : y - 40;
    if (hasBank) {
        lowest = std::min(lowest, y - 125 - 20.0 * (bankLines - 1));
    }
    if (lowest < lowestPoint) {
        document.endPage();
        document.beginPage();
        y = top;
    }

    document.fillRect(QRectF(50, y - 5, cw, 2), Pdf::Colors::darkGray);
    document.drawText(QStringLiteral("Gesamtdauer: ") +
                          formats.hoursAndMinutes(totalSeconds, Formatting::UnitsStyle::Full, false)
                              .value_or(QStringLiteral("-")),
                      QRectF(50, y - 40, cw, 20), totalStyle);
    if (rate) {
        document.drawText(QStringLiteral("Gesamtverdienst: ") + formats.currency(totalEarnings),
                          QRectF(50, y - 65, cw, 20), totalStyle);
    }
    if (hasBank) {
        document.drawText(QStringLiteral("Bankverbindung:"), QPointF(50, y - 85), totalStyle);
        double z = y - 125;
        const auto bankLine = [&](const QString& prefix, const QString& value) {
            if (!value.isEmpty()) {
                document.drawText(prefix + value, QPointF(50, z), senderStyle);
                z -= 20;
            }
        };
        bankLine(QString(), profile.bankName());
        bankLine(QStringLiteral("IBAN: "), profile.iban());
        bankLine(QStringLiteral("BIC: "), profile.bic());
    }
    document.endPage();
}
