#include "app/KorvanstellApp.h"

#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "customers/LogoPickerWindow.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include "platform/UserDefaults.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// A logout or `kill` asks the process to end with SIGTERM (or SIGHUP, SIGINT):
// quit through the event loop so the usage tracker's last write reaches the disk.
void quitOnTerminationSignals(QObject* context) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, 1);
        QCoreApplication::exit(0); // unlike quit(), no window can veto it
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

KorvanstellApp::KorvanstellApp(QApplication& application)
    : m_application(application)
    , m_singleInstance(std::make_unique<SingleInstance>())
    , m_appDelegate(std::make_unique<AppDelegate>()) {
    QApplication::setApplicationName(QStringLiteral("Plumewarden"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zeiterfassung"));
    QGuiApplication::setDesktopFileName(QStringLiteral("plumewarden"));
    QApplication::setWindowIcon(Icons::applicationIcon());
    QApplication::setStyle(CustomStyles::createStyle());
    // Closing a picker or a day window while the popover is hidden must not quit.
    QApplication::setQuitOnLastWindowClosed(false);
    LogoPickerWindow::install();
    // Qt's own dialogs (the save panel, alert buttons) speak German too.
    auto* translator = new QTranslator(&m_application);
    if (translator->load(QStringLiteral("qtbase_de"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
}

// Windows end here, before the application object: one still open at the end
// (the logo picker, a day window) would otherwise be deleted by a static
// destructor after QApplication is gone, which crashes on the way out.
KorvanstellApp::~KorvanstellApp() {
    m_appDelegate.reset();
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows) {
        delete window.data(); // null when a parent window took it along
    }
}

int KorvanstellApp::run() {
    switch (m_singleInstance->claim()) {
    case SingleInstance::Outcome::first:
        break;
    case SingleInstance::Outcome::handedOver:
        return 0;
    case SingleInstance::Outcome::unanswered:
        return 1;
    }
    QObject::connect(m_singleInstance.get(), &SingleInstance::showRequested, m_appDelegate.get(),
                     &AppDelegate::showPopover);
    quitOnTerminationSignals(&m_application);
    QObject::connect(&m_application, &QCoreApplication::aboutToQuit, &m_application,
                     [] { UserDefaults::standard().synchronize(); });
    QTimer::singleShot(0, m_appDelegate.get(), &AppDelegate::applicationDidFinishLaunching);
    return m_application.exec();
}
