#include "autotracking/AppIcons.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cstdlib>
#include <cstring>

namespace {

std::optional<QByteArray> encodePng(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

namespace AppIcons {

std::optional<QByteArray> pngFromNetWmIcon(const quint32* values, size_t count) {
    size_t best = 0;
    quint32 bestWidth = 0;
    quint32 bestHeight = 0;
    long bestDistance = 0;
    size_t at = 0;
    // Every step moves past at least one pixel, so this ends on any input.
    while (count - at >= 2) {
        const quint32 width = values[at];
        const quint32 height = values[at + 1];
        if (width == 0 || height == 0 || width > quint32(maxSide) || height > quint32(maxSide)) {
            break;
        }
        const size_t pixels = size_t(width) * size_t(height); // at most 2^20
        if (pixels > count - at - 2) {
            break; // claims more pixels than the data holds
        }
        const long distance =
            std::labs(long(width) - preferredSize) + std::labs(long(height) - preferredSize);
        const bool larger = width * height > bestWidth * bestHeight;
        if (bestWidth == 0 || distance < bestDistance || (distance == bestDistance && larger)) {
            best = at + 2;
            bestWidth = width;
            bestHeight = height;
            bestDistance = distance;
        }
        at += 2 + pixels;
    }
    if (bestWidth == 0) {
        return std::nullopt;
    }
    // Non-premultiplied 0xAARRGGBB in the machine's order: Format_ARGB32 exactly.
    QImage image(int(bestWidth), int(bestHeight), QImage::Format_ARGB32);
    if (image.isNull()) {
        return std::nullopt;
    }
    for (quint32 row = 0; row < bestHeight; ++row) {
        std::memcpy(image.scanLine(int(row)), values + best + size_t(row) * bestWidth,
                    size_t(bestWidth) * sizeof(quint32));
    }
    return encodePng(image);
}

std::optional<QByteArray> pngFromImageFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxFileSize) {
        return std::nullopt;
    }
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 4 * maxSide || size.height() > 4 * maxSide)) {
        return std::nullopt;
    }
    if (size.isValid() && (size.width() > preferredSize || size.height() > preferredSize)) {
        reader.setScaledSize(size.scaled(preferredSize, preferredSize, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    if (image.width() > preferredSize || image.height() > preferredSize) {
        image = image.scaled(preferredSize, preferredSize, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }
    return encodePng(image);
}

QString findIconFile(const QString& icon, const QStringList& dataFolders) {
    if (icon.isEmpty()) {
        return {};
    }
    if (QDir::isAbsolutePath(icon)) {
        return QFileInfo(icon).isFile() ? icon : QString();
    }
    if (icon.contains(u'/')) {
        return {}; // neither a path nor a theme name
    }
    QString name = icon;
    for (const char* suffix : {".png", ".xpm", ".svg"}) {
        if (name.endsWith(QLatin1String(suffix))) {
            name.chop(4);
        }
    }
    static const char* const sizes[] = {"32x32",   "48x48",   "64x64", "24x24",
                                        "128x128", "256x256", "22x22", "16x16"};
    for (const QString& folder : dataFolders) {
        for (const char* size : sizes) {
            const QString path = QStringLiteral("%1/icons/hicolor/%2/apps/%3.png")
                                     .arg(folder, QLatin1String(size), name);
            if (QFileInfo(path).isFile()) {
                return path;
            }
        }
    }
    for (const QString& folder : dataFolders) {
        for (const char* suffix : {".png", ".xpm"}) {
            const QString path =
                folder + QStringLiteral("/pixmaps/") + name + QLatin1String(suffix);
            if (QFileInfo(path).isFile()) {
                return path;
            }
        }
    }
    return {};
}

} // namespace AppIcons
