#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>
#include <functional>

class QByteArray;
class QImageReader;
class QString;

namespace Images {

// Sources with more pixels than this are refused however small they would be
// decoded: a 16000 × 16000 PNG of one colour takes a few hundred kilobytes
// and seconds of decoding. It is room for an A4 page scanned at 600 dpi.
inline constexpr qint64 maximumSourcePixels = 100'000'000;

// Qt's allocation limit kept in place and the EXIF orientation applied: for a
// reader that decodes at the image's own size.
void prepareReader(QImageReader& reader);

// The size to decode at, given the image's own size (as it is shown, after
// its orientation); its own size when the function is empty.
using TargetSize = std::function<QSize(const QSize& own)>;

// Every decode of an image from outside (a picked file, stored logo bytes) goes
// through these: Qt's allocation limit stays in place, so a hostile file
// cannot make us allocate gigabytes, and the EXIF orientation is applied.
// They decode at the target size, so a large photo needs no buffer of its own
// size: the JPEG and colour PNG decoders scale while they read (others
// decode at the full size first, within the limit). A null image when the
// data is no image, has too many pixels or does not fit the limit.
QImage readFile(const QString& path, const TargetSize& target = {});
QImage readData(const QByteArray& bytes, const TargetSize& target = {});

} // namespace Images
