#pragma once

#include "autotracking/FrontmostApplication.h"

#include <QByteArray>
#include <memory>

// The active window of an X server (_NET_ACTIVE_WINDOW on the root) and its
// application: id and name from the matching .desktop entry, else from
// WM_CLASS; the icon from _NET_WM_ICON, else the entry's icon. `display`
// empty means $DISPLAY; without one (a session without X11) there is never an
// application. The connection is opened on first use and again, at most every
// few seconds, after it was lost.
std::unique_ptr<FrontmostApplicationProvider>
makeX11FrontmostApplicationProvider(const QByteArray& display = {});
