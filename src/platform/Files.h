#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

namespace Files {

// Replaces the file through a temporary file and a rename, so a crash or a full
// disk leaves the old or the new content, never a truncated file.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error);

// The whole file, with `padding` zero bytes of spare capacity behind the content
// (simdjson reads past the end). nullopt and an error text when it cannot be read.
// Only a regular file is read: a FIFO would block for ever and a link to a
// device might never end, so anything else is unreadable.
std::optional<QByteArray> readAll(const QString& path, QString* error, qsizetype padding = 0);

// Opens `file` on `path` for reading when it is a regular file, without
// waiting on a FIFO; false with an error text otherwise.
bool openRegularFile(QFile& file, const QString& path, QString* error);

// Whether something other than a regular file is at `path` (links followed):
// a folder, FIFO, socket or device. It is never read, renamed or replaced.
bool isSpecialFile(const QString& path);

// "<path>.unreadable-YYYYMMDD-HHMMSS", with "-2", "-3" ... when that is taken.
QString unreadableCopyPath(const QString& path);

// Renames the file to `target`, or to "<path>.unreadable-YYYYMMDD-HHMMSS" (with
// "-2", "-3" ... when taken) when no target is given or it is taken, and prints
// where it went. Returns the new path, or empty when it failed.
QString setAside(const QString& path, const QString& target = QString());

// Remembers that a file could not be read, so that its content is kept under
// another name before the first save replaces it.
class UnreadableFile {
public:
    void markUnreadable() { m_unreadable = true; }
    // Marks the file (unless it is no regular file, which is never replaced
    // anyway) and reports it to FileNotices with the name it will be kept under.
    void reportUnreadable(const QString& path);
    bool isUnreadable() const { return m_unreadable; }
    // Call before writing `path`; sets the old file aside once. False when it
    // could not be set aside: then it must not be replaced.
    bool beforeReplacing(const QString& path);

private:
    bool m_unreadable = false;
    QString m_keptAs; // the name promised to the user
};

} // namespace Files
