#pragma once

#include "platform/Console.h"
#include "platform/Files.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace Json {
class Encoder;
}

// Reading and writing the store's JSON files: a missing file is no failure, a
// failure is one printed line with the caller's prefix, and a file that could
// not be read is kept under another name before anything replaces it.
namespace StoreFiles {

// "<Documents>/<fileName>"; empty when there is no Documents folder.
QString documentsFile(const QString& fileName);

// The file's bytes (padded for the JSON reader), or nullopt when there is no
// file or it could not be read (printed, and reported through `guard`). What
// unfinished saves left beside it is removed first.
std::optional<QByteArray> readExisting(const QString& path, const QString& prefix,
                                       Files::UnreadableFile& guard);

// Reads and decodes; nullopt when there is no file or it failed (printed, and
// `guard` marked).
template <class T, class Decode>
std::optional<T> load(const QString& path, const QString& prefix, Files::UnreadableFile& guard,
                      Decode&& decode) {
    const auto bytes = readExisting(path, prefix, guard);
    if (!bytes) {
        return std::nullopt;
    }
    QString error;
    auto decoded = decode(*bytes, &error);
    if (!decoded) {
        Console::printLine(prefix + error);
        guard.reportUnreadable(path);
        return std::nullopt;
    }
    return decoded;
}

// Encodes the whole document straight into a temporary file and puts it in
// place of the old one. A failed encoding (a number that is not finite), a
// missing Documents folder and a failed write are printed with `prefix` and
// leave the file as it was.
bool write(const QString& path, const QString& prefix, Files::UnreadableFile& guard, bool pretty,
           const std::function<void(Json::Encoder&)>& encode);

// Queues already encoded `pieces` as the new content of `path` on the
// background writer (BackgroundFileWriter::shared()); a failure is printed with
// `prefix` on the main thread when it comes. A missing Documents folder, and an
// unreadable file that cannot be set aside, are printed at once.
void writeInBackground(const QString& path, const QString& prefix, Files::UnreadableFile& guard,
                       QList<QByteArray> pieces);

} // namespace StoreFiles
