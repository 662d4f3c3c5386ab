#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString located(QStandardPaths::StandardLocation location) {
    return Paths::ensureFolder(QStandardPaths::writableLocation(location));
}

} // namespace

namespace Paths {

QString ensureFolder(const QString& path) {
    if (path.isEmpty() || QDir::isRelativePath(path)) {
        return {};
    }
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir() || QDir().mkpath(clean)) {
        return clean;
    }
    return {};
}

QString documents() {
    return located(QStandardPaths::DocumentsLocation);
}

QString applicationSupport() {
    return located(QStandardPaths::GenericDataLocation);
}

QString profileFolder() {
    const QString base = applicationSupport();
    return base.isEmpty() ? QString() : ensureFolder(base + QStringLiteral("/Plumewarden"));
}

QString pictures() {
    return located(QStandardPaths::PicturesLocation);
}

QString configFolder() {
    const QString base = located(QStandardPaths::GenericConfigLocation);
    return base.isEmpty() ? QString() : ensureFolder(base + QStringLiteral("/Plumewarden"));
}

QString userDefaultsFolder() {
    const QString base = configFolder();
    return base.isEmpty() ? QString() : ensureFolder(base + QStringLiteral("/defaults"));
}

} // namespace Paths
