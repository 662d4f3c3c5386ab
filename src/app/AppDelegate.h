#pragma once

#include <QObject>

class ContentView;
class Popover;
class QSystemTrayIcon;
class StateReport;
class TrayWatcher;

// Makes the popover and the tray icon at launch and toggles the popover.
// Without a tray the popover is an ordinary window; it keeps watching, and
// moves into a tray that comes later.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // Once, when the event loop runs.
    void applicationDidFinishLaunching();
    // The tray icon's action: opens or closes the popover.
    void togglePopover();
    // Brings the popover on screen and to the front (a second start asks for
    // this): below the tray icon, or the ordinary window where there is none.
    void showPopover();

    QSystemTrayIcon* statusItem() const { return m_statusItem; }
    Popover* popover() const { return m_popover; }
    ContentView* contentView() const { return m_contentView; }

private:
    void makeStatusItem();
    void openAsWindow();
    // A tray came (or may have): the icon appears and the window, if any,
    // gives way to the popover; timers run on.
    void useTrayIfThere();
    QRect statusItemAnchor() const;

    QSystemTrayIcon* m_statusItem = nullptr;
    Popover* m_popover = nullptr;
    ContentView* m_contentView = nullptr;
    StateReport* m_stateReport = nullptr;
    TrayWatcher* m_trayWatcher = nullptr;
    // Asked to show before it was decided whether there is a tray.
    bool m_showWhenReady = false;
};
