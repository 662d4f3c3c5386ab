#pragma once

#include <QObject>
#include <QString>

// Process-wide notifications by name; observers connect to `posted` and check
// the name. Delivery is always on the main thread.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    static NotificationCenter& defaultCenter();

    void post(const QString& name);

Q_SIGNALS:
    void posted(const QString& name);

private:
    NotificationCenter() = default;
};
