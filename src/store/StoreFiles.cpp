#include "store/StoreFiles.h"

#include "platform/AtomicFileWriter.h"
#include "platform/BackgroundFileWriter.h"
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
    // What an earlier store of this process saved is read as saved, and its
    // temporary file is not taken for a leftover; after that, loading comes
    // before any save of this file.
    BackgroundFileWriter::shared().waitForWrites();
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

namespace {

bool hasFolder(const QString& path, const QString& prefix) {
    if (path.isEmpty()) {
        Console::printLine(prefix + QStringLiteral("No Documents folder could be found or made."));
        return false;
    }
    return true;
}

// The unreadable file goes aside first; when that fails it is not replaced,
// and the next save tries again.
bool mayReplace(const QString& path, const QString& prefix, Files::UnreadableFile& guard) {
    if (!guard.beforeReplacing(path)) {
        Console::printLine(prefix +
                           QStringLiteral("The unreadable file %1 was kept in place.").arg(path));
        return false;
    }
    return true;
}

} // namespace

bool write(const QString& path, const QString& prefix, Files::UnreadableFile& guard, bool pretty,
           const std::function<void(Json::Encoder&)>& encode) {
    if (!hasFolder(path, prefix)) {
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
    if (!mayReplace(path, prefix, guard)) {
        file.cancel();
        return false;
    }
    if (!file.commit()) {
        Console::printLine(prefix + file.errorString());
        return false;
    }
    return true;
}

void writeInBackground(const QString& path, const QString& prefix, Files::UnreadableFile& guard,
                       QList<QByteArray> pieces) {
    if (!hasFolder(path, prefix) || !mayReplace(path, prefix, guard)) {
        return;
    }
    BackgroundFileWriter::shared().enqueue(path, std::move(pieces), [prefix](const QString& error) {
        Console::printLine(prefix + error);
    });
}

} // namespace StoreFiles
