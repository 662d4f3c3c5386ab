#pragma once

#include <memory>

class AppDelegate;
class QApplication;
class SingleInstance;

// The application: Fusion style, no window of its own, and the delegate that
// makes the tray icon and the popover once the event loop runs.
class KorvanstellApp {
public:
    explicit KorvanstellApp(QApplication& application);
    ~KorvanstellApp();

    AppDelegate& appDelegate() const { return *m_appDelegate; }
    // Runs the event loop; a second start hands over to the running instance
    // and returns at once, before it has read or written any data.
    int run();

private:
    QApplication& m_application;
    std::unique_ptr<SingleInstance> m_singleInstance;
    std::unique_ptr<AppDelegate> m_appDelegate;
};
