#pragma once

#include <QtGlobal>
#include <vector>

// The 32-bit values of a _NET_WM_ICON property.
using Values = std::vector<quint32>;

// Appends one icon entry of a single colour.
inline void appendIcon(Values& values, quint32 width, quint32 height, quint32 argb) {
    values.push_back(width);
    values.push_back(height);
    values.insert(values.end(), size_t(width) * height, argb);
}
