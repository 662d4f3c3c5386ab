#pragma once

#include <memory>

class AppDelegate;
class QApplication;

// The application: Fusion style, no window of its own, and the delegate that
// makes the tray icon and the popover once the event loop runs.
class KorvanstellApp {
public:
    explicit KorvanstellApp(QApplication& application);
    ~KorvanstellApp();

    AppDelegate& appDelegate() const { return *m_appDelegate; }
    int run();

private:
    QApplication& m_application;
    std::unique_ptr<AppDelegate> m_appDelegate;
};
