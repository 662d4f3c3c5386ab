#include "app/KorvanstellApp.h"

#include "app/AppDelegate.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QApplication>
#include <QTimer>

KorvanstellApp::KorvanstellApp(QApplication& application)
    : m_application(application)
    , m_appDelegate(std::make_unique<AppDelegate>()) {
    QApplication::setApplicationName(QStringLiteral("Plumewarden"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zeiterfassung"));
    QGuiApplication::setDesktopFileName(QStringLiteral("plumewarden"));
    QApplication::setWindowIcon(Icons::applicationIcon());
    QApplication::setStyle(CustomStyles::createStyle());
    // Closing a picker or a day window while the popover is hidden must not quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

KorvanstellApp::~KorvanstellApp() = default;

int KorvanstellApp::run() {
    QTimer::singleShot(0, m_appDelegate.get(), &AppDelegate::applicationDidFinishLaunching);
    return m_application.exec();
}
