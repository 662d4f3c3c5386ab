#pragma once

#include "FakeFrontmostApplicationProvider.h"
#include "TestHome.h"

#include "autotracking/AutoTrackingModel.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QStringList>
#include <QTimeZone>
#include <memory>

inline Date berlin(int year, int month, int day, int hour, int minute) {
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute),
                                        QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
}

inline QStringList appNames(const QList<AppUsageSession>& sessions) {
    QStringList names;
    for (const AppUsageSession& session : sessions) {
        names.append(session.appName);
    }
    return names;
}

// A manager over a fake desktop and its own defaults folder.
struct Tracker {
    TestHome home;
    FakeFrontmostApplicationProvider desktop;
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(makeFolder());
    std::unique_ptr<AutoTrackingManager> manager;

    QString folder() const { return home.path(QStringLiteral("defaults")); }
    QString makeFolder() const {
        QDir().mkpath(folder());
        return folder();
    }
    AutoTrackingManager& make() {
        manager.reset();
        manager = std::make_unique<AutoTrackingManager>(desktop, defaults.get());
        return *manager;
    }
    // What a later run would find on disk.
    UserDefaults reopened() const {
        defaults->synchronize();
        return UserDefaults(folder());
    }
    QByteArray storedData() const {
        return reopened().data(AutoTrackingManager::dataKey).value_or(QByteArray());
    }
    QStringList setAsideFiles() const {
        return QDir(folder()).entryList(
            {AutoTrackingManager::dataKey + QStringLiteral(".unreadable-*")}, QDir::Files);
    }
    void switchTo(const QString& name, const QString& id, double afterSeconds = 0,
                  std::optional<QByteArray> icon = std::nullopt) {
        Clock::advance(afterSeconds);
        desktop.bringToFront(name, id, std::move(icon));
        manager->updateCurrentSession();
    }
};
