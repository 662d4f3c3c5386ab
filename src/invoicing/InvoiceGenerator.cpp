#include "invoicing/InvoiceGenerator.h"

#include "customers/UserProfile.h"
#include "invoicing/DocumentFormats.h"
#include "invoicing/InvoiceAmounts.h"
#include "invoicing/PdfDrawing.h"
#include "platform/Clock.h"
#include "platform/Formatting.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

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

// A text that must keep inside its place: set smaller when it does not fit,
// never split inside a word.
TextStyle fitted(double size, bool bold, Alignment alignment, bool wraps = false) {
    Pdf::Paragraph paragraph{alignment, 0, 0, wraps};
    paragraph.fits = true;
    return TextStyle{size, bold, Pdf::Colors::black, paragraph};
}

const TextStyle senderStyle = fitted(10, false, Alignment::Left);
const TextStyle titleStyle = fitted(18, true, Alignment::Left, true);
const TextStyle infoStyle{12, false, Pdf::Colors::black, std::nullopt};
const TextStyle headStyle{12, true, Pdf::Colors::white, Pdf::Paragraph{Alignment::Left, 5, 5}};
const TextStyle taskStyle{11, false, Pdf::Colors::black, Pdf::Paragraph{Alignment::Left, 5, 5}};
const TextStyle cellStyle{11, false, Pdf::Colors::black, Pdf::Paragraph{Alignment::Center, 0, 0}};
// An amount never loses a digit: beyond the smallest size it is drawn whole.
const TextStyle amountStyle = [] {
    TextStyle style = fitted(11, false, Alignment::Center);
    style.paragraph->elides = false;
    return style;
}();
const TextStyle totalStyle{12, true, Pdf::Colors::darkGray, std::nullopt};

// The sender block's lines start at x = W - 200 and end where the invoice's
// sender column ends, 13.35 points from the page's edge.
constexpr double senderX = W - 200;
constexpr double senderRight = 50 + 0.67 * cw + 200;
// The title keeps this far from the sender block beside it.
constexpr double titleGap = 12;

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

QString dateAndTime(DocumentFormats& formats, Date date) {
    return formats.day(date) + QLatin1Char('\n') + formats.timeOfDay(date);
}

// The duration cells' texts, each made once per document.
class RowDurations {
public:
    explicit RowDurations(DocumentFormats& formats)
        : m_formats(formats) {}

    QString text(double seconds) {
        const std::optional<QString> text =
            m_formats.hoursAndMinutes(seconds, Formatting::UnitsStyle::Abbreviated, false);
        if (!text) {
            return QStringLiteral("-");
        }
        auto it = m_unbroken.find(*text);
        if (it == m_unbroken.end()) {
            it = m_unbroken.insert(*text, unbroken(*text));
        }
        return it.value();
    }

private:
    // A cell too narrow for "5 Std., 31 Min." breaks between the units, never
    // between a number and its unit.
    static QString unbroken(QString text) {
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text[i] == QLatin1Char(' ') && text[i - 1].isDigit()) {
                text[i] = QChar(0x00A0);
            }
        }
        return text;
    }

    DocumentFormats& m_formats;
    QHash<QString, QString> m_unbroken;
};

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

// Draws the sender block and returns the lower edge of its lowest line (the
// top of the page when it has none).
double drawSenderBlock(PdfDocument& document, const UserProfile& profile) {
    double y = top;
    double lowest = H;
    const double lineHeight = PdfDocument::lineHeight(senderStyle);
    const auto line = [&](const QString& text) {
        // As text at the point (x, y), kept inside the page.
        document.drawText(text, QRectF(senderX, y, senderRight - senderX, lineHeight), senderStyle);
        lowest = y;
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
    return lowest;
}

// Draws the title, one line at (50, H - 150) or, when it is too long for the
// free width, two; returns how much further down it reaches than one line.
double drawTitle(PdfDocument& document, const QString& title, double senderBottom) {
    const double lineHeight = PdfDocument::lineHeight(titleStyle);
    const double firstLine = H - 150;
    // Beside the sender block the title keeps left of it; below it, it has
    // the whole width.
    const bool besideSender = senderBottom < firstLine + lineHeight;
    const double width = besideSender ? senderX - titleGap - 50 : cw;
    const QRectF box(50, firstLine + lineHeight - 2 * lineHeight, width, 2 * lineHeight);
    const double used = PdfDocument::measure(title, titleStyle, box.size()).height();
    document.drawText(title, box, titleStyle);
    return std::max(0.0, used - lineHeight);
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
    const double senderBottom = drawSenderBlock(document, profile);

    // A title on two lines moves everything below it down.
    const double down =
        drawTitle(document, QStringLiteral("Zeiterfassung: ") + project.name, senderBottom);
    document.drawText(QStringLiteral("Erstellt am ") +
                          Formatting::dateInStyle(Clock::now(), Formatting::Style::Long),
                      QPointF(50, H - 175 - down), infoStyle);
    if (rate) {
        document.drawText(QStringLiteral("Stundensatz: ") + Formatting::currency(*rate),
                          QPointF(50, H - 200 - down), infoStyle);
    }

    drawHeadBar(document, columns, 597 - down, 602 - down);
    double y = 587 - down;

    QList<TimeEntry> entries = project.entries;
    std::stable_sort(entries.begin(), entries.end(), [](const TimeEntry& a, const TimeEntry& b) {
        return a.startTime > b.startTime;
    });

    DocumentFormats formats;
    RowDurations durations(formats);
    double totalSeconds = 0;
    double earnedCents = 0;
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
                                          durations.text(duration)};
        if (rate) {
            // To the cent as printed, so the total is the sum of the rows.
            const double earnings = InvoiceAmounts::roundedToCents(duration / 3600.0 * *rate);
            earnedCents += std::round(earnings * 100);
            cells.append(formats.currency(earnings));
        }
        if (i % 2 == 1) {
            document.fillRect(QRectF(50, y - rowHeight, cw, rowHeight), Pdf::Colors::lightGray);
        }
        for (qsizetype k = 0; k < cells.size(); ++k) {
            document.drawText(cells[k],
                              QRectF(columns[k].x, y - rowHeight, columns[k].width, rowHeight),
                              k == 0 ? taskStyle : (k == 4 ? amountStyle : cellStyle));
        }
        y -= rowStep;
    }

    // The rule closes the table on its page. The totals and the bank lines stay
    // together below it; when the lowest of them would fall below the page's
    // usable area, they move to a new page.
    document.fillRect(QRectF(50, y - 5, cw, 2), Pdf::Colors::darkGray);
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

    document.drawText(QStringLiteral("Gesamtdauer: ") +
                          formats.hoursAndMinutes(totalSeconds, Formatting::UnitsStyle::Full, false)
                              .value_or(QStringLiteral("-")),
                      QRectF(50, y - 40, cw, 20), totalStyle);
    if (rate) {
        document.drawText(QStringLiteral("Gesamtverdienst: ") +
                              formats.currency(earnedCents / 100.0),
                          QRectF(50, y - 65, cw, 20), totalStyle);
    }
    if (hasBank) {
        document.drawText(QStringLiteral("Bankverbindung:"), QPointF(50, y - 85), totalStyle);
        double z = y - 125;
        const double lineHeight = PdfDocument::lineHeight(senderStyle);
        const auto bankLine = [&](const QString& prefix, const QString& value) {
            if (!value.isEmpty()) {
                document.drawText(prefix + value, QRectF(50, z, cw, lineHeight), senderStyle);
                z -= 20;
            }
        };
        bankLine(QString(), profile.bankName());
        bankLine(QStringLiteral("IBAN: "), profile.iban());
        bankLine(QStringLiteral("BIC: "), profile.bic());
    }
    document.endPage();
}
