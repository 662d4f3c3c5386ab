// The file side of the logo picker: listing a folder, reading images,
// reducing the chosen one. Everything here may run on any thread.

#include "customers/LogoPickerView.h"

#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Images.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLocale>

#include <algorithm>
#include <array>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr std::array<const char*, 6> imageExtensions{"jpg", "jpeg", "png", "gif", "tiff", "bmp"};
constexpr double longestSide = 800;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

QString childPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Whether the path is a folder; nullopt with an error text when its status
// cannot be read. A link that leads nowhere is a file, as the link itself.
std::optional<bool> folderStatus(const QString& path, QString* error) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (stat(encoded.constData(), &info) != 0 && lstat(encoded.constData(), &info) != 0) {
        if (error) {
            *error = qt_error_string(errno);
        }
        return std::nullopt;
    }
    return S_ISDIR(info.st_mode);
}

QCollator fileNameCollator() {
    QLocale locale;
    if (locale.language() == QLocale::C) {
        // No user locale (a bare "C" environment): the app's own language.
        locale = QLocale(QLocale::German, QLocale::Germany);
    }
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return {};
    }
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        return {};
    }
    return bytes;
}

} // namespace

QString LogoPickerView::startFolder() {
    QString folder = Paths::pictures();
    if (folder.isEmpty()) {
        folder = Paths::documents();
    }
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    return folder;
}

bool LogoPickerView::isImageFileName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const QString extension = name.mid(dot + 1).toLower();
    return std::any_of(imageExtensions.begin(), imageExtensions.end(),
                       [&](const char* known) { return extension == QLatin1String(known); });
}

bool LogoPickerView::isRootDirectory(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (clean == QLatin1String("/")) {
        return true;
    }
    // The root counts as the first component.
    return clean.split(QLatin1Char('/'), Qt::SkipEmptyParts).size() + 1 < 3;
}

LogoPickerView::Listing LogoPickerView::listFolder(const QString& path) {
    Listing listing;
    std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(path).constData()));
    if (!dir) {
        listing.error = qt_error_string(errno);
        return listing;
    }
    for (;;) {
        errno = 0;
        const dirent* item = readdir(dir.get());
        if (!item) {
            if (errno != 0) {
                listing.error = qt_error_string(errno);
                listing.entries.clear();
                return listing;
            }
            break;
        }
        const QString name = QFile::decodeName(item->d_name);
        if (name.startsWith(QLatin1Char('.'))) {
            continue;
        }
        const QString full = childPath(path, name);
        bool isDirectory = false;
        if (item->d_type == DT_DIR) {
            isDirectory = true;
        } else if (item->d_type == DT_REG) {
            isDirectory = false;
        } else {
            QString error;
            const std::optional<bool> status = folderStatus(full, &error);
            if (!status) {
                listing.error = error;
                listing.entries.clear();
                return listing;
            }
            isDirectory = *status;
        }
        if (isDirectory || isImageFileName(name)) {
            listing.entries.append(Entry{full, name, isDirectory});
        }
    }
    const QCollator collator = fileNameCollator();
    std::stable_sort(listing.entries.begin(), listing.entries.end(),
                     [&](const Entry& a, const Entry& b) {
                         if (a.isDirectory != b.isDirectory) {
                             return a.isDirectory;
                         }
                         return collator.compare(a.name, b.name) < 0;
                     });
    return listing;
}

QSizeF LogoPickerView::reducedSize(const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    if (!(w > longestSide || h > longestSide)) {
        return size;
    }
    const double ratio = w / h;
    if (h >= w) {
        return QSizeF(ratio * longestSide, longestSide);
    }
    return QSizeF(longestSide, longestSide / ratio);
}

QSize LogoPickerView::reducedPixelSize(const QSize& size) {
    const QSizeF target = reducedSize(QSizeF(size));
    if (target == QSizeF(size)) {
        return size;
    }
    // Whole pixels: the nearest to the exact reduced size.
    return QSize(std::max(1, qRound(target.width())), std::max(1, qRound(target.height())));
}

QByteArray LogoPickerView::processImage(const QImage& image, const QString& filePath) {
    if (!image.isNull()) {
        const QSize pixels = reducedPixelSize(image.size());
        if (pixels != image.size()) {
            const QImage reduced =
                image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (!reduced.isNull()) {
                return pngBytes(reduced);
            }
        }
        return pngBytes(image);
    }
    if (filePath.isEmpty()) {
        return {};
    }
    QString error;
    const std::optional<QByteArray> bytes = Files::readAll(filePath, &error);
    if (!bytes) {
        Console::printLine(QStringLiteral("Error getting original image data: ") + error);
        return {};
    }
    return *bytes;
}

QImage LogoPickerView::loadImage(const QString& path) {
    // Decoded straight at the size it is reduced to, so a large photo needs
    // no buffer of its own size.
    return Images::readFile(path, &reducedPixelSize);
}

QImage LogoPickerView::loadThumbnail(const QString& path, const QSize& box) {
    return Images::readFile(path, [&](const QSize& own) {
        if (own.width() <= box.width() && own.height() <= box.height()) {
            return own;
        }
        return own.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    });
}
