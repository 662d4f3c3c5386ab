#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>

// Application icons as PNG bytes of about 32 × 32 pixels (around 1 KB each:
// every recorded session keeps its own copy).
namespace AppIcons {

inline constexpr int preferredSize = 32;
// Larger sides are refused: no real icon has them, and another process chose them.
inline constexpr int maxSide = 1024;
inline constexpr qint64 maxFileSize = 2 * 1024 * 1024;

// A _NET_WM_ICON value: 32-bit numbers, width, height, then width × height
// ARGB pixels, repeated per size. The size closest to 32 × 32 is taken; an
// entry whose pixels run past the end ends the list. nullopt when none is whole.
std::optional<QByteArray> pngFromNetWmIcon(const quint32* values, size_t count);

// An image file, scaled down to fit 32 × 32 when it is larger.
std::optional<QByteArray> pngFromImageFile(const QString& path);

// A desktop entry's Icon: an absolute path, or a name looked up in the
// hicolor theme and the pixmaps folders under the data folders. Empty when none.
QString findIconFile(const QString& icon, const QStringList& dataFolders);

} // namespace AppIcons
