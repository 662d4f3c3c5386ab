#include "app/AppDelegate.h"

#include "app/ContentView.h"
#include "app/FileNoticeAlert.h"
#include "app/Popover.h"
#include "app/StateReport.h"
#include "app/TrayWatcher.h"
#include "platform/Appearance.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QApplication>
#include <QCursor>
#include <QSystemTrayIcon>
#include <QTimer>

#include <utility>

namespace {
// A tray that starts a moment after us still gets the icon.
constexpr int trayRecheckMs = 1500;
// A click on the icon that hid the popover must not open it again at once.
constexpr int reopenGuardMs = 300;
} // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent) {}

AppDelegate::~AppDelegate() {
    delete m_statusItem;
    delete m_popover;
}

void AppDelegate::applicationDidFinishLaunching() {
    // The desktop's appearance, read once: windows outside the popover keep it;
    // the popover itself follows the colour scheme setting (ContentView).
    QApplication::setPalette(CustomStyles::palette(Appearance::systemPrefersDark()));
    m_contentView = new ContentView(1, AppSettings::shared());
    m_popover = new Popover(m_contentView);
    // Files that could not be read at start are told over the popover.
    new FileNoticeAlert(m_popover, this);
    m_stateReport = StateReport::fromEnvironment(this, m_popover, m_contentView);
    // Quitting from the window ends running timers without an entry: ask first.
    m_popover->setQuitGuard(
        [this] { return !m_contentView->timeStore().activeEntries().isEmpty(); });

    m_trayWatcher = new TrayWatcher(this);
    connect(m_trayWatcher, &TrayWatcher::trayMayHaveAppeared, this, [this] {
        useTrayIfThere();
        // The tray may need a moment before it takes icons.
        QTimer::singleShot(trayRecheckMs, this, &AppDelegate::useTrayIfThere);
    });
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        makeStatusItem();
    } else {
        QTimer::singleShot(trayRecheckMs, this, [this] {
            if (m_statusItem) {
                return; // the watcher saw it come
            }
            if (QSystemTrayIcon::isSystemTrayAvailable()) {
                makeStatusItem();
            } else {
                openAsWindow();
            }
        });
    }
}

void AppDelegate::useTrayIfThere() {
    if (m_statusItem || !QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    makeStatusItem();
    m_popover->becomePopover();
}

void AppDelegate::makeStatusItem() {
    if (m_statusItem) {
        return;
    }
    m_statusItem = new QSystemTrayIcon(this);
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    m_statusItem->setIcon(Icons::icon(QStringLiteral("timer"), ink, 22));
    m_statusItem->setToolTip(QStringLiteral("Zeiterfassung"));
    connect(m_statusItem, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    togglePopover();
                }
            });
    m_statusItem->show();
    if (m_stateReport) {
        m_stateReport->setTray(true);
    }
    if (std::exchange(m_showWhenReady, false)) {
        showPopover();
    }
}

void AppDelegate::openAsWindow() {
    m_showWhenReady = false; // the window is shown now anyway
    m_popover->becomeStandaloneWindow();
    m_popover->showRelativeTo(QRect());
    if (m_stateReport) {
        m_stateReport->setTray(false);
    }
}

void AppDelegate::togglePopover() {
    if (!m_statusItem || !m_popover) {
        return;
    }
    if (m_popover->isShown()) {
        m_popover->close();
        return;
    }
    const qint64 sinceHide = m_popover->msSinceAutoHide();
    if (sinceHide >= 0 && sinceHide < reopenGuardMs) {
        return;
    }
    m_popover->showRelativeTo(statusItemAnchor());
}

QRect AppDelegate::statusItemAnchor() const {
    QRect anchor = m_statusItem->geometry();
    if (!anchor.isValid() || anchor.isEmpty()) {
        // Trays that do not tell where the icon is: the pointer is on it.
        anchor = QRect(QCursor::pos(), QSize(1, 1));
    }
    return anchor;
}

void AppDelegate::showPopover() {
    if (m_statusItem && m_popover) {
        m_popover->showRelativeTo(statusItemAnchor());
    } else if (m_popover && m_popover->isStandaloneWindow()) {
        m_popover->showRelativeTo(QRect());
    } else {
        m_showWhenReady = true; // the tray or the window comes a moment later
    }
}
