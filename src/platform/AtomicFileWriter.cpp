#include "platform/AtomicFileWriter.h"

#include "platform/Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

// Every few megabytes the written part is handed to the disk, so that the flush
// at commit() has little left to wait for.
constexpr qint64 writebackStep = 2 * 1024 * 1024;

const QString temporaryMarker = QStringLiteral(".saving-");
constexpr int randomLength = 6;

QString randomSuffix() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < randomLength; ++i) {
        suffix += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    }
    return suffix;
}

bool isRandomSuffix(QStringView text) {
    if (text.size() != randomLength) {
        return false;
    }
    for (const QChar c : text) {
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) {
            return false;
        }
    }
    return true;
}

// The file a save replaces: a link is followed, as the user meant its target.
QString replacedFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) {
        return path;
    }
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

QString notRegularError() {
    return QStringLiteral(
        "The file is not a regular file (a folder, FIFO, socket or device), so it "
        "is neither read nor replaced.");
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : m_path(path) {}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::fail(const QString& error) {
    if (m_error.isEmpty()) {
        m_error = error.isEmpty() ? QStringLiteral("The file could not be written.") : error;
    }
}

void AtomicFileWriter::failWithErrno(int error) {
    fail(qt_error_string(error));
}

void AtomicFileWriter::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

bool AtomicFileWriter::open() {
    if (m_fd >= 0 || failed()) {
        return false;
    }
    m_target = replacedFile(m_path);
    const QByteArray target = QFile::encodeName(m_target);
    struct stat existing = {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        fail(notRegularError());
        return false;
    }

    const QFileInfo info(m_target);
    const QString prefix =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + temporaryMarker;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = prefix + randomSuffix();
        // 0666 less the umask for a new file, as any program would create it.
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = candidate;
            break;
        }
        if (errno != EEXIST) {
            failWithErrno(errno);
            return false;
        }
    }
    if (m_fd < 0) {
        fail(QStringLiteral("No temporary file could be made beside %1.").arg(m_target));
        return false;
    }
    // The new file keeps the rights the old one had.
    if (exists) {
        ::fchmod(m_fd, existing.st_mode & 07777);
    }
    return true;
}

bool AtomicFileWriter::write(const char* data, qsizetype size) {
    if (m_fd < 0 || failed()) {
        return false;
    }
    iovec piece{const_cast<char*>(data), size_t(size)};
    if (size > 0 && !writeGathered(&piece, 1)) {
        return false;
    }
    wrote(size);
    return true;
}

bool AtomicFileWriter::write(const QList<QByteArray>& pieces) {
    if (m_fd < 0 || failed()) {
        return false;
    }
    // One call per writeback step (or per IOV_MAX pieces), so that the disk
    // starts on the first megabytes while the rest is handed over.
    std::vector<iovec> batch;
    qint64 batchBytes = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray& piece = pieces.at(i);
        if (!piece.isEmpty()) {
            batch.push_back(iovec{const_cast<char*>(piece.constData()), size_t(piece.size())});
            batchBytes += piece.size();
        }
        const bool last = i + 1 == pieces.size();
        if (!batch.empty() &&
            (last || batch.size() == size_t(IOV_MAX) || batchBytes >= writebackStep)) {
            if (!writeGathered(batch.data(), int(batch.size()))) {
                return false;
            }
            wrote(batchBytes);
            batch.clear();
            batchBytes = 0;
        }
    }
    return true;
}

bool AtomicFileWriter::writeGathered(iovec* pieces, int count) {
    while (count > 0) {
        const ssize_t n = ::writev(m_fd, pieces, count);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            failWithErrno(errno);
            discard();
            return false;
        }
        // A short write: go on behind what went out.
        size_t done = size_t(n);
        while (count > 0 && done >= pieces->iov_len) {
            done -= pieces->iov_len;
            ++pieces;
            --count;
        }
        if (count > 0) {
            pieces->iov_base = static_cast<char*>(pieces->iov_base) + done;
            pieces->iov_len -= done;
        }
    }
    return true;
}

void AtomicFileWriter::wrote(qint64 bytes) {
    m_written += bytes;
    if (m_written - m_writebackStarted >= writebackStep) {
        startWriteback();
    }
}

void AtomicFileWriter::startWriteback() {
#ifdef __linux__
    // Only starts the writing; a failure here shows again at commit().
    ::sync_file_range(m_fd, m_writebackStarted, m_written - m_writebackStarted,
                      SYNC_FILE_RANGE_WRITE);
#endif
    m_writebackStarted = m_written;
}

bool AtomicFileWriter::commit() {
    if (m_fd < 0 || failed()) {
        return false;
    }
    // On disk before the rename: a crash leaves the old file or the new one.
    if (::fdatasync(m_fd) != 0) {
        failWithErrno(errno);
        discard();
        return false;
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        failWithErrno(errno);
        discard();
        return false;
    }
    if (::rename(QFile::encodeName(m_temporary).constData(),
                 QFile::encodeName(m_target).constData()) != 0) {
        failWithErrno(errno);
        discard();
        return false;
    }
    m_temporary.clear();
    return true;
}

void AtomicFileWriter::cancel() {
    discard();
}

bool AtomicFileWriter::isTemporaryFileName(const QString& name, const QString& forName) {
    if (!name.startsWith(QLatin1Char('.'))) {
        return false;
    }
    const qsizetype marker = name.lastIndexOf(temporaryMarker);
    if (marker <= 1 || !isRandomSuffix(QStringView(name).mid(marker + temporaryMarker.size()))) {
        return false;
    }
    return forName.isEmpty() || QStringView(name).mid(1, marker - 1) == forName;
}

namespace {

QStringList removeMatching(const QString& folder, const QString& forName) {
    QStringList removed;
    const QDir dir(folder);
    // Regular files only: anything else by that name is not ours.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!AtomicFileWriter::isTemporaryFileName(name, forName)) {
            continue;
        }
        const QString path = dir.filePath(name);
        if (QFile::remove(path)) {
            Console::printLine(
                QStringLiteral("Removed %1, left behind by a save that did not finish").arg(path));
            removed.append(path);
        }
    }
    return removed;
}

} // namespace

QStringList AtomicFileWriter::removeLeftovers(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    const QFileInfo target(replacedFile(path));
    return removeMatching(target.absolutePath(), target.fileName());
}

QStringList AtomicFileWriter::removeLeftoversIn(const QString& folder) {
    return folder.isEmpty() ? QStringList() : removeMatching(folder, QString());
}
