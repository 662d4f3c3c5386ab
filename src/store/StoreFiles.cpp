#include "store/StoreFiles.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Json.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace StoreFiles {

QString documentsFile(const QString& fileName) {
    const QString folder = Paths::documents();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + fileName;
}

std::optional<QByteArray> readExisting(const QString& path, const QString& prefix,
                                       Files::UnreadableFile& guard) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // Loading comes before any save of this file in this process.
    AtomicFileWriter::removeLeftovers(path);
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    QString error;
    auto bytes = Files::readAll(path, &error, qsizetype(simdjson::SIMDJSON_PADDING));
    if (!bytes) {
        Console::printLine(prefix + error);
        guard.reportUnreadable(path);
        return std::nullopt;
    }
    return bytes;
}

bool write(const QString& path, const QString& prefix, Files::UnreadableFile& guard, bool pretty,
           const std::function<void(Json::Encoder&)>& encode) {
    if (path.isEmpty()) {
        Console::printLine(prefix + QStringLiteral("No Documents folder could be found or made."));
        return false;
    }
    AtomicFileWriter file(path);
    if (!file.open()) {
        Console::printLine(prefix + file.errorString());
        return false;
    }
    // Streamed: a large collection is never held whole in memory as text.
    Json::Encoder encoder(pretty);
    encoder.streamTo([&file](const char* data, qsizetype size) { return file.write(data, size); });
    encode(encoder);
    encoder.finish();
    if (!encoder.ok()) {
        file.cancel();
        Console::printLine(prefix + (file.failed() ? file.errorString() : encoder.error()));
        return false;
    }
    // The unreadable file goes aside first; when that fails it is not replaced,
    // and the next save tries again.
    if (!guard.beforeReplacing(path)) {
        file.cancel();
        Console::printLine(prefix +
                           QStringLiteral("The unreadable file %1 was kept in place.").arg(path));
        return false;
    }
    if (!file.commit()) {
        Console::printLine(prefix + file.errorString());
        return false;
    }
    return true;
}

} // namespace StoreFiles
