#include "platform/Files.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Console.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace Files {

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    AtomicFileWriter file(path);
    const bool ok = file.open() && file.write(bytes.constData(), bytes.size()) && file.commit();
    if (!ok && error) {
        *error = file.errorString();
    }
    return ok;
}

std::optional<QByteArray> readAll(const QString& path, QString* error, qsizetype padding) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = file.errorString();
        }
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

QString setAside(const QString& path) {
    const QString target = unreadableCopyPath(path);
    if (!QFile::rename(path, target)) {
        Console::printLine(QStringLiteral("Could not keep unreadable file %1 aside").arg(path));
        return {};
    }
    Console::printLine(QStringLiteral("Unreadable file %1 kept as %2").arg(path, target));
    return target;
}

void UnreadableFile::beforeReplacing(const QString& path) {
    if (!m_unreadable) {
        return;
    }
    m_unreadable = false;
    if (QFileInfo::exists(path)) {
        setAside(path);
    }
}

} // namespace Files
