#pragma once

// Whether the desktop prefers a dark appearance: the freedesktop portal's
// org.freedesktop.appearance color-scheme when it answers, otherwise the
// lightness of the platform's default palette. Read once at launch.
namespace Appearance {

bool systemPrefersDark();

} // namespace Appearance
