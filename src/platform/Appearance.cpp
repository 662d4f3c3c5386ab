#include "platform/Appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace {

// color-scheme: 0 no preference, 1 prefer dark, 2 prefer light.
int portalColorScheme() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return -1;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // A missing portal must not hold up the launch.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return -1;
    }
    QVariant value = reply.arguments().constFirst();
    // The value arrives wrapped once or twice in a variant.
    for (int i = 0; i < 2 && value.canConvert<QDBusVariant>(); ++i) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const int scheme = value.toInt(&ok);
    return ok ? scheme : -1;
}

} // namespace

namespace Appearance {

bool systemPrefersDark() {
    const int scheme = portalColorScheme();
    if (scheme == 1) {
        return true;
    }
    if (scheme == 2 || scheme == 0) {
        return false;
    }
    if (qGuiApp) {
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        return window.lightness() < 128;
    }
    return false;
}

} // namespace Appearance
