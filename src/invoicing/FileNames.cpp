#include "invoicing/FileNames.h"

#include "platform/Formatting.h"

QString safeFileNameComponent(const QString& text) {
    QString safe = text;
    for (QChar& c : safe) {
        if (c == QLatin1Char('/') || c.category() == QChar::Other_Control) {
            c = QLatin1Char('-');
        }
    }
    return safe;
}

QString proposedInvoiceFileName(const QString& projectName, Date today) {
    return QStringLiteral("Rechnung_") + safeFileNameComponent(projectName) + QLatin1Char('_') +
           Formatting::withPattern(today, QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");
}

QString proposedTimeRecordFileName(const QString& projectName) {
    return safeFileNameComponent(projectName) + QStringLiteral(".pdf");
}
