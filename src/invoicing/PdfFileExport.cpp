#include "invoicing/PdfFileExport.h"

#include "platform/Console.h"
#include "platform/Files.h"
#include "ui/MessageBox.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace PdfFileExport {

bool write(QWidget* alertParent, const QString& path, const QByteArray& bytes) {
    QString error;
    if (bytes.isEmpty()) {
        error = QStringLiteral("Das PDF-Dokument konnte nicht erzeugt werden.");
    } else if (Files::writeAtomically(path, bytes, &error)) {
        return true;
    }
    if (error.isEmpty()) {
        error = QStringLiteral("Unbekannter Fehler");
    }
    Console::printLine(QStringLiteral("Fehler beim Speichern der PDF: ") + error);
    MessageBox::warn(alertParent, QStringLiteral("PDF nicht gespeichert"),
                     QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: %2")
                         .arg(QDir::toNativeSeparators(path), error));
    return false;
}

void open(const QString& path) {
    // Handed to the desktop as a file URL: no shell ever sees the name.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace PdfFileExport
