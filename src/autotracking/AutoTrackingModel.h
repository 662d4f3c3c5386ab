#pragma once

#include "autotracking/UsageDataJson.h"
#include "platform/Date.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <optional>

class FrontmostApplicationProvider;
class UserDefaults;

// One stretch during which one application stayed in front.
struct AppUsageSession {
    QUuid id;
    QString appName;          // the name when the session opened, or "Unbekannte App"
    QString bundleIdentifier; // the session's identity, or "unknown"
    Date startTime;
    std::optional<Date> endTime;        // absent while open
    std::optional<QByteArray> iconData; // PNG bytes taken when the session opened

    // (endTime, or now while open) - startTime.
    double duration(Date now) const { return endTime.value_or(now).secondsSince(startTime); }

    friend bool operator==(const AppUsageSession&, const AppUsageSession&) = default;
};

// The finished sessions of one calendar day, in filing order.
struct DailyAppUsage {
    QUuid id;
    Date date; // midnight starting the day, local time
    QList<AppUsageSession> sessions;

    // Sessions without an end count up to now.
    double totalDuration() const;
    // Keyed by application name, not identity: equal names share one entry.
    QMap<QString, QList<AppUsageSession>> groupedByApp() const;
    QMap<QString, double> durationByApp() const;

    friend bool operator==(const DailyAppUsage&, const DailyAppUsage&) = default;
};

// Records which application is in front while switched on, files each finished
// session under the day it started and keeps every day in the user defaults.
// changed() follows every operation that changed isTracking, dailyUsageData or
// currentSession.
//
// A year of use is hundreds of megabytes of JSON: a change of application
// encodes only the day it changed, and a manager made over the value that the
// process last read or wrote takes the days from then instead of decoding again.
class AutoTrackingManager : public QObject {
    Q_OBJECT
public:
    static inline const QString dataKey = QStringLiteral("autoTrackingData");
    static inline const QString enabledKey = QStringLiteral("autoTrackingEnabled");
    static inline const QString unknownAppName = QStringLiteral("Unbekannte App");
    static inline const QString unknownIdentifier = QStringLiteral("unknown");

    // The desktop's own provider and UserDefaults::standard().
    explicit AutoTrackingManager(QObject* parent = nullptr);
    // Tests: another provider, and another store when `defaults` is given.
    explicit AutoTrackingManager(FrontmostApplicationProvider& provider,
                                 UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    // The open session is dropped, not filed.
    ~AutoTrackingManager() override;

    bool isTracking() const { return m_isTracking; }
    const QList<DailyAppUsage>& dailyUsageData() const { return m_dailyUsageData; }
    const std::optional<AppUsageSession>& currentSession() const { return m_currentSession; }

    void startTracking();
    void stopTracking();
    // Empties the recorded days and saves; the switch and the open session stay.
    void clearAllData();

    // One look at the frontmost application; the timer calls it every second.
    void updateCurrentSession();

Q_SIGNALS:
    void changed();

private:
    // The sampling step; true when it changed the open session.
    bool sample();
    void saveSession(AppUsageSession session);
    void loadData();
    void saveData();
    bool keepUnreadableValueAside();
    void reportUnreadableValue(const QByteArray& value);

    bool m_isTracking = false;
    QList<DailyAppUsage> m_dailyUsageData;
    std::optional<AppUsageSession> m_currentSession;
    QTimer m_timer;
    static constexpr int checkIntervalMs = 1000;

    FrontmostApplicationProvider& m_provider;
    UserDefaults& m_defaults;
    // Shared by every manager of the process, with its icons and days' forms.
    UsageDataCodec& m_codec;
    // The stored value that could not be read, kept until it has been set aside
    // under the name the user was told.
    std::optional<QByteArray> m_unreadableValue;
    QString m_unreadableKeptAs;
};
