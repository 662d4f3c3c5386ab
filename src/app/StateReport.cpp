#include "app/StateReport.h"

#include "app/ContentView.h"
#include "app/Popover.h"
#include "platform/Files.h"
#include "store/TimeTrackingStore.h"

StateReport* StateReport::fromEnvironment(QObject* parent, Popover* popover, ContentView* content) {
    const QString path = qEnvironmentVariable("PLUMEWARDEN_STATE_FILE");
    if (path.isEmpty()) {
        return nullptr;
    }
    return new StateReport(path, popover, content, parent);
}

StateReport::StateReport(const QString& path, Popover* popover, ContentView* content,
                         QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_popover(popover)
    , m_content(content) {
    connect(popover, &Popover::visibilityChanged, this, &StateReport::write);
    connect(&content->timeStore(), &TimeTrackingStore::changed, this, &StateReport::write);
    write();
}

void StateReport::setTray(bool available) {
    m_tray = available ? 1 : 0;
    write();
}

void StateReport::write() {
    // Frameless, the popover is its own frame (Qt may remember an old one).
    const QRect g =
        m_popover->isStandaloneWindow() ? m_popover->frameGeometry() : m_popover->geometry();
    const QString text =
        QStringLiteral("tray=%1\npopover=%2 %3 %4 %5 %6\nsection=%7\ntimers=%8\nwindow=%9\n")
            .arg(m_tray < 0 ? QStringLiteral("unknown")
                            : (m_tray ? QStringLiteral("yes") : QStringLiteral("no")))
            .arg(m_popover->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
            .arg(g.x())
            .arg(g.y())
            .arg(g.width())
            .arg(g.height())
            .arg(m_content->selectedSection())
            .arg(m_content->timeStore().activeEntries().size())
            .arg(m_popover->isStandaloneWindow() ? QStringLiteral("standalone")
                                                 : QStringLiteral("popover"));
    Files::writeAtomically(m_path, text.toUtf8(), nullptr);
}
