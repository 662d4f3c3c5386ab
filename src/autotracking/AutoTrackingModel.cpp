#include "autotracking/AutoTrackingModel.h"

#include "autotracking/FrontmostApplication.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/FileNotices.h"
#include "platform/Files.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

namespace {

UsageDataCodec& sharedCodec() {
    static UsageDataCodec codec;
    return codec;
}

// The days of the stored value that this process last decoded or wrote, by
// the value's generation in its store.
struct LastValue {
    quint64 generation = 0;
    QList<DailyAppUsage> days;
};

LastValue& lastValue() {
    static LastValue value;
    return value;
}

} // namespace

double DailyAppUsage::totalDuration() const {
    const Date now = Clock::now();
    double total = 0;
    for (const AppUsageSession& session : sessions) {
        total += session.duration(now);
    }
    return total;
}

QMap<QString, QList<AppUsageSession>> DailyAppUsage::groupedByApp() const {
    QMap<QString, QList<AppUsageSession>> groups;
    for (const AppUsageSession& session : sessions) {
        groups[session.appName].append(session);
    }
    return groups;
}

QMap<QString, double> DailyAppUsage::durationByApp() const {
    const Date now = Clock::now();
    QMap<QString, double> durations;
    for (const AppUsageSession& session : sessions) {
        durations[session.appName] += session.duration(now);
    }
    return durations;
}

AutoTrackingManager::AutoTrackingManager(QObject* parent)
    : AutoTrackingManager(systemFrontmostApplicationProvider(), nullptr, parent) {}

AutoTrackingManager::AutoTrackingManager(FrontmostApplicationProvider& provider,
                                         UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_timer(this)
    , m_provider(provider)
    , m_defaults(defaults ? *defaults : UserDefaults::standard())
    , m_codec(sharedCodec()) {
    m_timer.setInterval(checkIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &AutoTrackingManager::updateCurrentSession);
    loadData();
}

AutoTrackingManager::~AutoTrackingManager() = default;

void AutoTrackingManager::startTracking() {
    m_isTracking = true;
    sample();
    m_timer.start();
    saveData();
    Q_EMIT changed();
}

void AutoTrackingManager::stopTracking() {
    m_isTracking = false;
    m_timer.stop();
    if (m_currentSession) {
        AppUsageSession session = std::move(*m_currentSession);
        m_currentSession.reset();
        session.endTime = Clock::now();
        saveSession(std::move(session)); // saves both keys, the switch already off
    } else {
        saveData();
    }
    Q_EMIT changed();
}

void AutoTrackingManager::clearAllData() {
    m_dailyUsageData.clear();
    saveData();
    Q_EMIT changed();
}

void AutoTrackingManager::updateCurrentSession() {
    if (sample()) {
        Q_EMIT changed();
    }
}

bool AutoTrackingManager::sample() {
    if (!m_isTracking) {
        return false;
    }
    const std::optional<FrontmostApplication> application = m_provider.frontmostApplication();
    if (!application) {
        return false; // an open session simply continues
    }
    const QString& identifier =
        application->identifier ? *application->identifier : unknownIdentifier;
    if (m_currentSession && m_currentSession->bundleIdentifier == identifier) {
        return false; // same application, even when its name has changed
    }
    if (m_currentSession) {
        AppUsageSession closed = std::move(*m_currentSession);
        m_currentSession.reset();
        closed.endTime = Clock::now();
        saveSession(std::move(closed));
    }
    AppUsageSession session;
    session.id = QUuid::createUuid();
    session.appName = application->name ? *application->name : unknownAppName;
    session.bundleIdentifier = identifier;
    if (auto icon = m_provider.iconPng(*application)) {
        session.iconData = m_codec.intern(*icon);
    }
    session.startTime = Clock::now();
    m_currentSession = std::move(session);
    return true;
}

void AutoTrackingManager::saveSession(AppUsageSession session) {
    const Date day = Calendar::startOfDay(session.startTime);
    // The instants of one local day, including days of 23 or 25 hours.
    const Date nextDay = Calendar::startOfDay(Calendar::addingDays(day, 1));
    for (DailyAppUsage& record : m_dailyUsageData) {
        if (record.date >= day && record.date < nextDay) {
            record.sessions.append(std::move(session));
            saveData();
            return;
        }
    }
    DailyAppUsage record;
    record.id = QUuid::createUuid();
    record.date = day;
    record.sessions.append(std::move(session));
    m_dailyUsageData.append(std::move(record));
    saveData();
}

void AutoTrackingManager::loadData() {
    const quint64 generation = m_defaults.generation(dataKey);
    if (generation != 0 && generation == lastValue().generation) {
        m_dailyUsageData = lastValue().days;
    } else if (const auto stored = m_defaults.data(dataKey)) {
        QString error;
        if (m_codec.decode(*stored, &m_dailyUsageData, &error)) {
            lastValue() = {generation, m_dailyUsageData};
        } else {
            Console::printLine(
                QStringLiteral("Fehler beim Laden der automatischen Tracking-Daten: ") + error);
            m_dailyUsageData.clear();
            reportUnreadableValue(*stored);
        }
    } else if (const auto text = m_defaults.string(dataKey)) {
        // Not data at all: nothing to read, but not ours to overwrite unseen.
        reportUnreadableValue(text->toUtf8());
    }
    m_isTracking = m_defaults.boolValue(enabledKey);
    if (m_isTracking) {
        startTracking();
    }
}

void AutoTrackingManager::saveData() {
    UserDefaults::Pieces json;
    QString error;
    if (!m_codec.encodePieces(m_dailyUsageData, &json, &error)) {
        Console::printLine(
            QStringLiteral("Fehler beim Speichern der automatischen Tracking-Daten: ") + error);
        return;
    }
    if (m_unreadableValue && !keepUnreadableValueAside()) {
        return; // replacing it now would lose it
    }
    m_defaults.setDataPieces(dataKey, std::move(json));
    lastValue() = {m_defaults.generation(dataKey), m_dailyUsageData};
    m_defaults.setBool(enabledKey, m_isTracking);
}

void AutoTrackingManager::reportUnreadableValue(const QByteArray& value) {
    m_unreadableValue = value;
    if (m_defaults.folder().isEmpty()) {
        return;
    }
    const QString path = m_defaults.folder() + QLatin1Char('/') + dataKey;
    m_unreadableKeptAs =
        FileNotices::instance().report(path, Files::unreadableCopyPath(path)).keptAs;
}

// Writes the stored value that could not be read beside the store's own
// files, so the history it holds survives the save that replaces it.
bool AutoTrackingManager::keepUnreadableValueAside() {
    const QString path = m_defaults.folder() + QLatin1Char('/') + dataKey;
    const QString target = m_unreadableKeptAs.isEmpty() || QFileInfo::exists(m_unreadableKeptAs)
                               ? Files::unreadableCopyPath(path)
                               : m_unreadableKeptAs;
    QString error = QStringLiteral("the store has no folder");
    if (m_defaults.folder().isEmpty() ||
        !Files::writeAtomically(target, *m_unreadableValue, &error)) {
        Console::printLine(
            QStringLiteral("Could not keep the unreadable %1 aside, so it stays unchanged: %2")
                .arg(dataKey, error));
        return false;
    }
    Console::printLine(QStringLiteral("Unreadable %1 kept as %2").arg(dataKey, target));
    m_unreadableValue.reset();
    return true;
}
