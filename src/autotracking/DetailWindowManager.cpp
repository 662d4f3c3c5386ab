#include "autotracking/DetailWindowManager.h"

#include <QEvent>
#include <QWidget>

DetailWindowDelegate::DetailWindowDelegate(QWidget* window)
    : QObject(window) {
    window->installEventFilter(this);
}

void DetailWindowDelegate::windowWillClose() {
    if (onWindowClose) {
        // The callback may drop the last reference to what it captured.
        const std::function<void()> callback = onWindowClose;
        callback();
    }
}

bool DetailWindowDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == parent()) {
        windowWillClose();
    }
    return QObject::eventFilter(watched, event);
}

DetailWindowManager& DetailWindowManager::shared() {
    static DetailWindowManager registry;
    return registry;
}

DetailWindowManager::~DetailWindowManager() {
    // Windows still open at exit must not call into a registry that is gone.
    for (const Entry& entry : std::as_const(m_windowControllers)) {
        if (entry.delegate) {
            entry.delegate->onWindowClose = nullptr;
        }
    }
}

void DetailWindowManager::registerWindow(QWidget* windowController, DetailWindowDelegate* delegate,
                                         const QString& key) {
    cleanupClosedWindows();
    const QString fullKey = keyPrefix + key;
    const auto earlier = m_windowControllers.constFind(fullKey);
    if (earlier != m_windowControllers.cend() && earlier->delegate &&
        earlier->delegate != delegate) {
        earlier->delegate->onWindowClose = nullptr; // its closing no longer concerns the registry
    }
    m_windowControllers.insert(fullKey, Entry{windowController, delegate});
    const QPointer<DetailWindowDelegate> self(delegate);
    delegate->onWindowClose = [this, fullKey, self] {
        const auto entry = m_windowControllers.constFind(fullKey);
        if (entry != m_windowControllers.cend() && entry->delegate == self) {
            m_windowControllers.erase(entry);
        }
    };
}

void DetailWindowManager::cleanupClosedWindows() {
    for (auto it = m_windowControllers.begin(); it != m_windowControllers.end();) {
        if (!it->controller || !it->controller->isVisible()) {
            it = m_windowControllers.erase(it);
        } else {
            ++it;
        }
    }
}
