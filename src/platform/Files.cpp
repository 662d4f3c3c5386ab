#include "platform/Files.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Console.h"
#include "platform/FileNotices.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    AtomicFileWriter file(path);
    const bool ok = file.open() && file.write(bytes.constData(), bytes.size()) && file.commit();
    if (!ok && error) {
        *error = file.errorString();
    }
    return ok;
}

// Opens without waiting (a FIFO has no writer) and checks what was opened, not
// what the name pointed to a moment before.
bool openRegularFile(QFile& file, const QString& path, QString* error) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (error) {
            *error = qt_error_string(errno);
        }
        return false;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (error) {
            *error = QStringLiteral("The file is not a regular file (a folder, FIFO, socket or "
                                    "device), so it is neither read nor replaced.");
        }
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error) {
            *error = file.errorString();
        }
        return false;
    }
    return true;
}

bool isSpecialFile(const QString& path) {
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

std::optional<QByteArray> readAll(const QString& path, QString* error, qsizetype padding) {
    QFile file;
    if (!openRegularFile(file, path, error)) {
        return std::nullopt;
    }
    const qint64 size = file.size();
    QByteArray bytes;
    if (file.isSequential() || size <= 0) {
        bytes = file.readAll();
        if (padding > 0) {
            bytes.reserve(bytes.size() + padding);
        }
    } else {
        // One allocation with the spare capacity already in it: a large file is
        // neither copied again nor touched twice.
        bytes.reserve(qsizetype(size) + padding);
        bytes.resize(qsizetype(size));
        qint64 done = 0;
        while (done < size) {
            const qint64 n = file.read(bytes.data() + done, size - done);
            if (n <= 0) {
                break;
            }
            done += n;
        }
        if (done != size) {
            if (error) {
                *error = file.errorString();
            }
            return std::nullopt;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        if (error) {
            *error = file.errorString();
        }
        return std::nullopt;
    }
    if (padding > 0) {
        // Zero the spare capacity without changing the visible size.
        std::memset(bytes.data() + bytes.size(), 0, size_t(padding));
    }
    return bytes;
}

QString unreadableCopyPath(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QStringLiteral(".unreadable-") + stamp;
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = base + QLatin1Char('-') + QString::number(n);
    }
    return target;
}

QString setAside(const QString& path, const QString& preferred) {
    const QString target =
        preferred.isEmpty() || QFileInfo::exists(preferred) || QFileInfo(preferred).isSymLink()
            ? unreadableCopyPath(path)
            : preferred;
    if (!QFile::rename(path, target)) {
        Console::printLine(QStringLiteral("Could not keep unreadable file %1 aside").arg(path));
        return {};
    }
    Console::printLine(QStringLiteral("Unreadable file %1 kept as %2").arg(path, target));
    return target;
}

void UnreadableFile::reportUnreadable(const QString& path) {
    if (isSpecialFile(path)) {
        // The writer refuses to replace it, so it stays as it is.
        FileNotices::instance().report(path, QString());
        return;
    }
    m_unreadable = true;
    m_keptAs = FileNotices::instance().report(path, unreadableCopyPath(path)).keptAs;
}

bool UnreadableFile::beforeReplacing(const QString& path) {
    if (!m_unreadable) {
        return true;
    }
    if (QFileInfo::exists(path) && setAside(path, m_keptAs).isEmpty()) {
        return false;
    }
    m_unreadable = false;
    return true;
}

} // namespace Files
