#include "app/TrayWatcher.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
        nullptr));
    return reply ? reply->atom : XCB_NONE;
}

} // namespace

TrayWatcher::TrayWatcher(QObject* parent)
    : QObject(parent) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        watchX11();
    }
    auto* bus = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                        QDBusConnection::sessionBus(),
                                        QDBusServiceWatcher::WatchForRegistration, this);
    connect(bus, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        Q_EMIT trayMayHaveAppeared();
        // Its host registers a moment after the watcher itself.
        QTimer::singleShot(1000, this, &TrayWatcher::trayMayHaveAppeared);
    });
}

TrayWatcher::~TrayWatcher() {
    m_notifier.reset();
    if (m_connection) {
        xcb_disconnect(m_connection);
    }
}

void TrayWatcher::watchX11() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_managerAtom = atom(connection, "MANAGER");
    m_selectionAtom = atom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber));
    // A new manager broadcasts MANAGER to the root window's structure listeners.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                   QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TrayWatcher::readX11Events);
}

void TrayWatcher::readX11Events() {
    bool announced = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            announced = announced || (message->type == m_managerAtom && message->format == 32 &&
                                      message->data.data32[1] == m_selectionAtom);
        }
        std::free(event);
    }
    if (xcb_connection_has_error(m_connection)) {
        // The display went away; nothing more will come.
        m_notifier.reset();
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    if (announced) {
        Q_EMIT trayMayHaveAppeared();
    }
}
