#include "autotracking/X11FrontmostApplicationProvider.h"

#include "autotracking/AppIcons.h"
#include "autotracking/DesktopEntries.h"

#include <QCoreApplication>
#include <QHash>
#include <QSocketNotifier>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

using SteadyClock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>;

// Everything below comes from other processes: lengths are capped and checked.
constexpr uint32_t maxClassLongs = 1024;       // WM_CLASS: 4 KB
constexpr uint32_t maxIconLongs = 1024 * 1024; // _NET_WM_ICON: 4 MB
constexpr qsizetype maxNameLength = 256;
constexpr qsizetype maxCachedWindows = 512;
constexpr auto retryDelay = std::chrono::seconds(3);

QString textOf(const char* data, qsizetype size) {
    const QByteArray bytes(data, size);
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter)) {
        text = QString::fromLatin1(bytes); // ICCCM's STRING is Latin-1
    }
    return text.left(maxNameLength);
}

class X11FrontmostApplicationProvider final : public FrontmostApplicationProvider {
public:
    explicit X11FrontmostApplicationProvider(QByteArray display)
        : m_display(std::move(display)) {}
    ~X11FrontmostApplicationProvider() override { disconnect(); }

    std::optional<FrontmostApplication> frontmostApplication() override;
    std::optional<QByteArray> iconPng(const FrontmostApplication& application) override;

private:
    struct Window {
        std::optional<QString> name;
        std::optional<QString> identifier;
        QString desktopIcon;
        std::optional<QByteArray> icon;
    };

    bool connectIfNeeded();
    void disconnect();
    void handleEvents();
    // The reply, or null when there is none (`gone` tells a vanished window).
    PropertyReply property(xcb_window_t window, xcb_atom_t atom, uint32_t maxLongs,
                           bool* gone = nullptr);
    std::optional<Window> describe(xcb_window_t window);
    std::optional<QByteArray> iconFromProperty(xcb_window_t window);

    QByteArray m_display;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_activeWindowAtom = XCB_NONE;
    xcb_atom_t m_iconAtom = XCB_NONE;
    xcb_atom_t m_utf8Atom = XCB_NONE;
    SteadyClock::time_point m_retryAt{};
    QHash<xcb_window_t, Window> m_windows;
    DesktopEntries m_entries;
    // Reads the events of described windows as they come, also while nobody
    // asks (tracking off), so they never pile up in the server.
    std::unique_ptr<QSocketNotifier> m_notifier;
};

bool X11FrontmostApplicationProvider::connectIfNeeded() {
    if (m_connection && !xcb_connection_has_error(m_connection)) {
        return true;
    }
    disconnect(); // lost: everything cached belonged to that server
    const auto now = SteadyClock::now();
    if (now < m_retryAt) {
        return false;
    }
    m_retryAt = now + retryDelay;
    const QByteArray display = m_display.isEmpty() ? qgetenv("DISPLAY") : m_display;
    if (display.isEmpty()) {
        return false;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem <= 0) {
        xcb_disconnect(connection);
        return false;
    }
    const char* const names[] = {"_NET_ACTIVE_WINDOW", "_NET_WM_ICON", "UTF8_STRING"};
    xcb_intern_atom_cookie_t cookies[3];
    for (int i = 0; i < 3; ++i) {
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(std::strlen(names[i])), names[i]);
    }
    xcb_atom_t atoms[3] = {XCB_NONE, XCB_NONE, XCB_NONE};
    for (int i = 0; i < 3; ++i) {
        if (auto* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr)) {
            atoms[i] = reply->atom;
            std::free(reply);
        }
    }
    if (atoms[0] == XCB_NONE || atoms[1] == XCB_NONE || atoms[2] == XCB_NONE) {
        xcb_disconnect(connection);
        return false;
    }
    m_connection = connection;
    if (QCoreApplication::instance()) {
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection),
                                                       QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { handleEvents(); });
    }
    m_root = screens.data->root;
    m_activeWindowAtom = atoms[0];
    m_iconAtom = atoms[1];
    m_utf8Atom = atoms[2];
    return true;
}

void X11FrontmostApplicationProvider::disconnect() {
    m_notifier.reset();
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    m_windows.clear();
}

// Events come only from the windows we describe: their end and the changes
// of the properties we keep.
void X11FrontmostApplicationProvider::handleEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        switch (event->response_type & 0x7F) {
        case XCB_DESTROY_NOTIFY:
            m_windows.remove(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change->atom == XCB_ATOM_WM_CLASS) {
                m_windows.remove(change->window);
            } else if (change->atom == m_iconAtom) {
                const auto it = m_windows.find(change->window);
                if (it != m_windows.end()) {
                    it->icon.reset();
                }
            }
            break;
        }
        default:
            break; // errors of requests nobody waits for (a window already gone) and the rest
        }
        std::free(event);
    }
    if (m_notifier && xcb_connection_has_error(m_connection)) {
        m_notifier->setEnabled(false); // a closed socket stays readable; the next call reconnects
    }
}

PropertyReply X11FrontmostApplicationProvider::property(xcb_window_t window, xcb_atom_t atom,
                                                        uint32_t maxLongs, bool* gone) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(m_connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, maxLongs);
    xcb_generic_error_t* error = nullptr;
    PropertyReply reply(xcb_get_property_reply(m_connection, cookie, &error));
    if (error) {
        if (gone) {
            *gone = error->error_code == XCB_WINDOW;
        }
        std::free(error);
        return nullptr;
    }
    if (!reply) {
        return nullptr; // the connection broke; the next call reconnects
    }
    const int unit = reply->format / 8;
    if ((reply->format != 8 && reply->format != 16 && reply->format != 32) ||
        qint64(xcb_get_property_value_length(reply.get())) != qint64(reply->value_len) * unit) {
        return nullptr; // no value (a missing property has format 0) or inconsistent lengths
    }
    return reply;
}

std::optional<FrontmostApplication> X11FrontmostApplicationProvider::frontmostApplication() {
    if (!connectIfNeeded()) {
        return std::nullopt;
    }
    const PropertyReply active = property(m_root, m_activeWindowAtom, 1);
    // Destroy and change events sent before this reply are queued by now.
    handleEvents();
    if (!active || active->type != XCB_ATOM_WINDOW || active->format != 32 ||
        active->value_len < 1) {
        return std::nullopt;
    }
    xcb_window_t window = XCB_NONE;
    std::memcpy(&window, xcb_get_property_value(active.get()), sizeof window);
    if (window == XCB_NONE) {
        return std::nullopt;
    }
    auto it = m_windows.constFind(window);
    if (it == m_windows.cend()) {
        auto described = describe(window);
        if (!described) {
            return std::nullopt;
        }
        if (m_windows.size() >= maxCachedWindows) {
            m_windows.clear();
        }
        it = m_windows.insert(window, std::move(*described));
    }
    return FrontmostApplication{it->name, it->identifier, window};
}

std::optional<X11FrontmostApplicationProvider::Window>
X11FrontmostApplicationProvider::describe(xcb_window_t window) {
    // Told of its end and of changes first, so that what is cached stays true.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);

    bool gone = false;
    const PropertyReply wmClass = property(window, XCB_ATOM_WM_CLASS, maxClassLongs, &gone);
    if (gone || xcb_connection_has_error(m_connection)) {
        return std::nullopt;
    }
    QString instance;
    QString className;
    if (wmClass && wmClass->format == 8 &&
        (wmClass->type == XCB_ATOM_STRING || wmClass->type == m_utf8Atom)) {
        // "instance\0class\0"; a missing terminator ends the text as well.
        const char* data = static_cast<const char*>(xcb_get_property_value(wmClass.get()));
        const qsizetype size = qsizetype(wmClass->value_len);
        const char* end = data + size;
        const char* nul = static_cast<const char*>(std::memchr(data, '\0', size_t(size)));
        instance = textOf(data, (nul ? nul : end) - data);
        if (nul && nul + 1 < end) {
            const char* classStart = nul + 1;
            const char* classEnd =
                static_cast<const char*>(std::memchr(classStart, '\0', size_t(end - classStart)));
            className = textOf(classStart, (classEnd ? classEnd : end) - classStart);
        }
    }

    Window described;
    if (className.isEmpty() && instance.isEmpty()) {
        return described; // no name, no id: "unknown"
    }
    if (const auto entry = m_entries.match(className, instance)) {
        described.identifier = entry->id;
        described.name = entry->name;
        described.desktopIcon = entry->icon;
    } else {
        const QString fromClass = className.isEmpty() ? instance : className;
        described.identifier = fromClass;
        described.name = fromClass;
    }
    return described;
}

std::optional<QByteArray> X11FrontmostApplicationProvider::iconFromProperty(xcb_window_t window) {
    const PropertyReply reply = property(window, m_iconAtom, maxIconLongs);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32) {
        return std::nullopt;
    }
    // A value cut off at the cap still holds its first, complete sizes.
    return AppIcons::pngFromNetWmIcon(
        static_cast<const quint32*>(xcb_get_property_value(reply.get())), reply->value_len);
}

std::optional<QByteArray>
X11FrontmostApplicationProvider::iconPng(const FrontmostApplication& application) {
    if (!connectIfNeeded()) {
        return std::nullopt;
    }
    const auto window = xcb_window_t(application.handle);
    auto it = m_windows.find(window);
    if (it == m_windows.end()) {
        return std::nullopt;
    }
    if (it->icon) {
        return it->icon;
    }
    std::optional<QByteArray> icon = iconFromProperty(window);
    if (!icon && !it->desktopIcon.isEmpty()) {
        const QString file = AppIcons::findIconFile(it->desktopIcon, DesktopEntries::dataFolders());
        if (!file.isEmpty()) {
            icon = AppIcons::pngFromImageFile(file);
        }
    }
    // Not remembered when missing: some programs set their icon after mapping.
    if (icon) {
        it->icon = icon;
    }
    return icon;
}

} // namespace

std::unique_ptr<FrontmostApplicationProvider>
makeX11FrontmostApplicationProvider(const QByteArray& display) {
    return std::make_unique<X11FrontmostApplicationProvider>(display);
}

FrontmostApplicationProvider& systemFrontmostApplicationProvider() {
    static const std::unique_ptr<FrontmostApplicationProvider> provider =
        makeX11FrontmostApplicationProvider();
    return *provider;
}
