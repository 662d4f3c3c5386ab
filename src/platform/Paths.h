#pragma once

#include <QString>

// The user's folders, looked up anew on every call (tests point HOME and the
// XDG variables elsewhere). Each returns an absolute path to an existing folder,
// creating it when missing, or an empty string when none can be found or made:
// a relative path is never returned.
namespace Paths {

QString documents();
// The XDG data folder (~/.local/share), what "Application Support" is here.
QString applicationSupport();
// applicationSupport() + "/Plumewarden".
QString profileFolder();
QString pictures();
// The app's own configuration folder: the XDG config folder + "/Plumewarden".
QString configFolder();
// Where the user-defaults store keeps its values: configFolder() + "/defaults".
QString userDefaultsFolder();

// Absolute, existing or created; empty on failure.
QString ensureFolder(const QString& path);

} // namespace Paths
