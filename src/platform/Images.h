#pragma once

class QImageReader;

namespace Images {

// Every decode of an image from outside (a picked file, stored logo bytes) goes
// through this: Qt's allocation limit stays in place, so a hostile file cannot
// make us allocate gigabytes, and the EXIF orientation is applied.
void prepareReader(QImageReader& reader);

} // namespace Images
