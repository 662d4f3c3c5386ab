#include "platform/Images.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Qt's own default, stated so it is never lifted.
constexpr int allocationLimitMiB = 128;

QImage decode(QImageReader& reader, const Images::TargetSize& target) {
    Images::prepareReader(reader);
    const QSize stored = reader.size();
    if (!stored.isValid()) {
        // No size without decoding: the allocation limit alone bounds it.
        return reader.read();
    }
    if (qint64(stored.width()) * stored.height() > Images::maximumSourcePixels) {
        return {};
    }
    // A scaled size applies before the orientation turns the image.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize own = turned ? stored.transposed() : stored;
    const QSize wanted = target ? target(own) : own;
    if (!wanted.isValid() || wanted == own) {
        return reader.read();
    }
    reader.setScaledSize(turned ? wanted.transposed() : wanted);
    return reader.read();
}

} // namespace

namespace Images {

void prepareReader(QImageReader& reader) {
    reader.setAllocationLimit(allocationLimitMiB);
    reader.setAutoTransform(true);
}

QImage readFile(const QString& path, const TargetSize& target) {
    QImageReader reader(path);
    return decode(reader, target);
}

QImage readData(const QByteArray& bytes, const TargetSize& target) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&buffer);
    return decode(reader, target);
}

} // namespace Images
