#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Writing a PDF document the user asked for. A document that cannot be written
// must never look as if it had been: the failure is printed and shown.
namespace PdfFileExport {

// Replaces the file at `path` atomically with `bytes` (the old file stays
// whole when anything fails). On failure prints "Fehler beim Speichern der PDF: "
// with the reason and shows a warning over the window of `alertParent` that
// names the file and the reason. Empty bytes (no document could be made) are a
// failure and write nothing.
bool write(QWidget* alertParent, const QString& path, const QByteArray& bytes);

// Opens a written file in the application the desktop assigns to it.
void open(const QString& path);

} // namespace PdfFileExport
