#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

// Tells when a system tray may have come: on X11 when a tray manager takes
// the selection _NET_SYSTEM_TRAY_S<n> (it announces itself with a MANAGER
// message on the root window), and when the StatusNotifier watcher appears on
// the session bus. At a login the panel often starts after the apps.
// (Qt 6.4 decides once per process whether it speaks StatusNotifier, so a
// watcher that comes late serves only through a tray Qt reaches otherwise,
// such as an XEmbed proxy on X11.)
class TrayWatcher : public QObject {
    Q_OBJECT
public:
    explicit TrayWatcher(QObject* parent = nullptr);
    ~TrayWatcher() override;

Q_SIGNALS:
    void trayMayHaveAppeared();

private:
    void watchX11();
    void readX11Events();

    // A connection of its own: its interest in the root window's messages
    // leaves Qt's connection as it is.
    xcb_connection_t* m_connection = nullptr;
    uint32_t m_managerAtom = 0;
    uint32_t m_selectionAtom = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
