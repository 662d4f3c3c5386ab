#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct iovec;

// Replaces a file through a temporary file beside it and a rename, like
// Files::writeAtomically, but takes the content in pieces: a large file is never
// held whole in memory, and the disk starts writing the first pieces while the
// rest is still being produced. Nothing replaces the old file before commit().
//
// The temporary file is ".<name>.saving-XXXXXX" beside the file it replaces
// (beside a link's target): hidden, and recognisable, so that what a killed
// process left behind can be removed at the next start. Only a regular file is
// ever replaced; a FIFO, device, socket or folder in its place is left alone.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path);
    ~AtomicFileWriter(); // an uncommitted write is discarded
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool open();
    bool write(const char* data, qsizetype size);
    // The pieces one after the other, gathered into few system calls.
    bool write(const QList<QByteArray>& pieces);
    // Flushes to disk and renames over the old file.
    bool commit();
    // Leaves the old file as it was.
    void cancel();

    bool failed() const { return !m_error.isEmpty(); }
    // The description of the first failure.
    QString errorString() const { return m_error; }

    // Whether `name` is a temporary file of this writer for a file named
    // `forName` (any file when `forName` is empty).
    static bool isTemporaryFileName(const QString& name, const QString& forName = QString());
    // Removes the temporary files that unfinished saves left beside `path`, and
    // prints a line for each. Call only before this process writes `path`: the
    // saves they belong to never completed, so the file itself is the state.
    static QStringList removeLeftovers(const QString& path);
    // The same for every file in `folder`.
    static QStringList removeLeftoversIn(const QString& folder);

private:
    void fail(const QString& error);
    void failWithErrno(int error);
    void discard();
    void startWriteback();
    bool writeGathered(iovec* pieces, int count);
    void wrote(qint64 bytes);

    QString m_path;
    QString m_target;    // what is replaced: the path, or the target of a link
    QString m_temporary; // the temporary file while it exists
    int m_fd = -1;
    QString m_error;
    qint64 m_written = 0;
    qint64 m_writebackStarted = 0;
};
