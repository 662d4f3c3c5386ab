#include "platform/Images.h"

#include <QImageReader>

namespace {
// Qt's own default, stated so it is never lifted.
constexpr int allocationLimitMiB = 128;
} // namespace

namespace Images {

void prepareReader(QImageReader& reader) {
    reader.setAllocationLimit(allocationLimitMiB);
    reader.setAutoTransform(true);
}

} // namespace Images
