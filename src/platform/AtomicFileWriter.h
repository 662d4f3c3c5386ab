#pragma once

#include <QSaveFile>
#include <QString>

// Replaces a file through a temporary file beside it and a rename, like
// Files::writeAtomically, but takes the content in pieces: a large file is never
// held whole in memory, and the disk starts writing the first pieces while the
// rest is still being produced. Nothing replaces the old file before commit().
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter(); // an uncommitted write is discarded
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open();
    bool write(const char* data, qsizetype size);
    // Flushes to disk and renames over the old file.
    bool commit();
    // Leaves the old file as it was.
    void cancel();

    bool failed() const { return !m_error.isEmpty(); }
    // The description of the first failure.
    QString errorString() const { return m_error; }

private:
    void fail();
    void startWriteback();

    QSaveFile m_file;
    QString m_error;
    qint64 m_written = 0;
    qint64 m_writebackStarted = 0;
    bool m_open = false;
};
