#pragma once

#include "IconValues.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

// The test's own client: makes windows and sets their properties.
class XClient {
public:
    XClient() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            return;
        }
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_activeWindow = atom("_NET_ACTIVE_WINDOW");
        m_icon = atom("_NET_WM_ICON");
    }
    ~XClient() { xcb_disconnect(m_connection); }

    bool ok() const { return !xcb_connection_has_error(m_connection) && m_screen; }
    xcb_atom_t iconAtom() const { return m_icon; }

    xcb_window_t createWindow(const QByteArray& instance, const QByteArray& className) {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, 0, 0, 100,
                          100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
        setClass(window, instance, className);
        return window;
    }
    void setClass(xcb_window_t window, const QByteArray& instance, const QByteArray& className) {
        const QByteArray value = instance + '\0' + className + '\0';
        set(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, value.constData(),
            uint32_t(value.size()));
    }
    void setIcon(xcb_window_t window, const Values& values) {
        set(window, m_icon, XCB_ATOM_CARDINAL, 32, values.data(), uint32_t(values.size()));
    }
    void set(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
             const void* data, uint32_t count) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                            count, data);
    }
    void activate(xcb_window_t window) {
        set(m_screen->root, m_activeWindow, XCB_ATOM_WINDOW, 32, &window, 1);
        sync();
    }
    void setRootActive(xcb_atom_t type, uint8_t format, const void* data, uint32_t count) {
        set(m_screen->root, m_activeWindow, type, format, data, count);
        sync();
    }
    void destroy(xcb_window_t window) {
        xcb_destroy_window(m_connection, window);
        sync();
    }
    // A round trip: everything sent before has been done by the server.
    void sync() {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return value;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    xcb_atom_t m_activeWindow = XCB_NONE;
    xcb_atom_t m_icon = XCB_NONE;
};
