#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Files {

// Replaces the file through a temporary file and a rename, so a crash or a full
// disk leaves the old or the new content, never a truncated file.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error);

// The whole file, with `padding` zero bytes of spare capacity behind the content
// (simdjson reads past the end). nullopt and an error text when it cannot be read.
std::optional<QByteArray> readAll(const QString& path, QString* error, qsizetype padding = 0);

// "<path>.unreadable-YYYYMMDD-HHMMSS", with "-2", "-3" ... when that is taken.
QString unreadableCopyPath(const QString& path);

// Renames the file to "<path>.unreadable-YYYYMMDD-HHMMSS" (with "-2", "-3" ... when
// taken) and prints where it went. Returns the new path, or empty when it failed.
QString setAside(const QString& path);

// Remembers that a file could not be read, so that its content is kept under
// another name before the first save replaces it.
class UnreadableFile {
public:
    void markUnreadable() { m_unreadable = true; }
    bool isUnreadable() const { return m_unreadable; }
    // Call before writing `path`; sets the old file aside once.
    void beforeReplacing(const QString& path);

private:
    bool m_unreadable = false;
};

} // namespace Files
