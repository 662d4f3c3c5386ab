#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* center = [] {
        auto* c = new NotificationCenter();
        if (QCoreApplication::instance()) {
            c->moveToThread(QCoreApplication::instance()->thread());
        }
        return c;
    }();
    return *center;
}

void NotificationCenter::post(const QString& name) {
    if (QThread::currentThread() == thread()) {
        Q_EMIT posted(name);
    } else {
        QMetaObject::invokeMethod(this, [this, name] { Q_EMIT posted(name); }, Qt::QueuedConnection);
    }
}
