#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// The application the user has in front, as far as the desktop tells it.
struct FrontmostApplication {
    std::optional<QString> name;       // localised display name
    std::optional<QString> identifier; // stable id of the application
    // The provider's own handle for it (an X window id), passed back to iconPng().
    quint64 handle = 0;
};

// Asked once a second while tracking is on, so frontmostApplication() must be
// cheap; the icon is asked for only when a session opens.
class FrontmostApplicationProvider {
public:
    virtual ~FrontmostApplicationProvider();

    // nullopt when no application is in front or the desktop cannot tell.
    virtual std::optional<FrontmostApplication> frontmostApplication() = 0;
    // The icon of an application this provider returned, as PNG bytes.
    virtual std::optional<QByteArray> iconPng(const FrontmostApplication& application) = 0;
};

// The process-wide provider of this desktop (one X connection for all trackers).
FrontmostApplicationProvider& systemFrontmostApplicationProvider();
