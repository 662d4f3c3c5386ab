#include "store/TimeTrackingStore.h"

#include "platform/BackgroundFileWriter.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/UserDefaults.h"

#include "store/RecordsJson.h"
#include "store/StoreFiles.h"

namespace {

Project defaultProject() {
    Project project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Standardprojekt");
    return project;
}

bool isCleanupCandidate(const QString& key) {
    return key.startsWith(QLatin1String("profile_")) || key.startsWith(QLatin1String("time")) ||
           key.contains(QLatin1String("Data")) || key.contains(QLatin1String("Entries"));
}

} // namespace

TimeTrackingStore::TimeTrackingStore(QObject* parent)
    : QObject(parent) {
    cleanupUserDefaults();
    loadProjects();
    loadCustomers();
    loadSavedNotes();
    loadArchivedInvoices();
    if (m_projects.isEmpty()) {
        // Written with the next save of the projects, not now.
        m_projects.append(defaultProject());
    }
    m_encodedProjects.prepare(m_projects);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TimeTrackingStore::tick);
    m_timer.start();
}

TimeTrackingStore::~TimeTrackingStore() {
    waitForWrites();
}

QString TimeTrackingStore::projectsFilePath() {
    return StoreFiles::documentsFile(QStringLiteral("projects.json"));
}

QString TimeTrackingStore::customersFilePath() {
    return StoreFiles::documentsFile(QStringLiteral("customers.json"));
}

QString TimeTrackingStore::savedNotesFilePath() {
    return StoreFiles::documentsFile(QStringLiteral("savedNotes.json"));
}

QString TimeTrackingStore::archiveFilePath() {
    return StoreFiles::documentsFile(QStringLiteral("archivedInvoices.json"));
}

// The two assignable properties notify only when the value changes, so a view
// that writes back what it shows does not start a round of updates.
void TimeTrackingStore::setSelectedProjectIndex(int index) {
    if (m_selectedProjectIndex == index) {
        return;
    }
    m_selectedProjectIndex = index;
    Q_EMIT changed();
}

void TimeTrackingStore::setCustomers(const QList<Customer>& customers) {
    if (m_customers == customers) {
        return;
    }
    m_customers = customers;
    Q_EMIT changed();
}

void TimeTrackingStore::waitForWrites() {
    BackgroundFileWriter::shared().waitForWrites();
}

void TimeTrackingStore::cleanupUserDefaults() {
    if (hasCleanedUserDefaults) {
        return;
    }
    Console::printLine(QStringLiteral("Bereinige UserDefaults von großen Daten..."));
    UserDefaults& defaults = UserDefaults::standard();

    // Collections of earlier versions; dropped without being read.
    const char* const legacyKeys[] = {"timeProjects",  "timeCustomers", "profile_logoData",
                                      "activeEntries", "savedNotes",    "profile_data"};
    for (const char* legacyKey : legacyKeys) {
        const QString key = QString::fromLatin1(legacyKey);
        if (defaults.contains(key)) {
            Console::printLine(
                QStringLiteral("Removing potentially large data from UserDefaults: ") + key);
            defaults.remove(key);
        }
    }

    // The usage tracker's own keys are never touched, whatever their size.
    const QString trackerData = QStringLiteral("autoTrackingData");
    const QString trackerEnabled = QStringLiteral("autoTrackingEnabled");
    const QStringList keys = defaults.keys();
    for (const QString& key : keys) {
        if (key == trackerData || key == trackerEnabled || !isCleanupCandidate(key)) {
            continue;
        }
        const auto data = defaults.data(key); // text, numbers and Booleans stay
        if (data && data->size() > 100000) {
            Console::printLine(
                QStringLiteral("Removing large data (%1 bytes) from UserDefaults: %2")
                    .arg(data->size())
                    .arg(key));
            defaults.remove(key);
        }
    }

    defaults.synchronize();
    hasCleanedUserDefaults = true;
    Console::printLine(QStringLiteral("UserDefaults-Bereinigung abgeschlossen"));
}

void TimeTrackingStore::loadProjects() {
    // Found once: working the folder out reads the user's folder settings.
    m_projectsFile = projectsFilePath();
    if (auto projects = StoreFiles::load<QList<Project>>(m_projectsFile,
                                                         QStringLiteral("Error loading projects: "),
                                                         m_unreadableProjects, decodeProjects)) {
        m_projects = std::move(*projects);
    }
}

void TimeTrackingStore::loadCustomers() {
    if (auto customers = StoreFiles::load<QList<Customer>>(
            customersFilePath(), QStringLiteral("Error loading customers: "), m_unreadableCustomers,
            decodeCustomers)) {
        m_customers = std::move(*customers);
    }
}

void TimeTrackingStore::loadSavedNotes() {
    if (auto notes = StoreFiles::load<QList<SavedNote>>(
            savedNotesFilePath(), QStringLiteral("Error loading saved notes: "),
            m_unreadableSavedNotes, decodeSavedNotes)) {
        m_savedNotes = std::move(*notes);
    }
}

void TimeTrackingStore::loadArchivedInvoices() {
    if (auto invoices = StoreFiles::load<QList<ArchivedInvoice>>(
            archiveFilePath(), QStringLiteral("Error loading archived invoices: "),
            m_unreadableArchive, decodeArchivedInvoices)) {
        m_archivedInvoices = std::move(*invoices);
    }
}

// Encoded here (only what changed since the last save), written in the
// background: the file grows with every entry, and the window must not wait
// for the disk, nor touch it (a look at a folder can wait behind the flush of
// the save before).
void TimeTrackingStore::saveProjects() {
    const QString prefix = QStringLiteral("Error saving projects: ");
    QString error;
    auto pieces = m_encodedProjects.encode(m_projects, &error);
    if (!pieces) {
        Console::printLine(prefix + error);
        return;
    }
    StoreFiles::writeInBackground(m_projectsFile, prefix, m_unreadableProjects, std::move(*pieces));
}

void TimeTrackingStore::saveCustomers() {
    StoreFiles::write(customersFilePath(), QStringLiteral("Error saving customers: "),
                      m_unreadableCustomers, true,
                      [this](Json::Encoder& encoder) { writeCustomers(encoder, m_customers); });
}

void TimeTrackingStore::saveSavedNotes() {
    StoreFiles::write(savedNotesFilePath(), QStringLiteral("Error saving notes: "),
                      m_unreadableSavedNotes, true,
                      [this](Json::Encoder& encoder) { writeSavedNotes(encoder, m_savedNotes); });
}

// The archive is the one collection written compact.
void TimeTrackingStore::saveArchivedInvoices() {
    StoreFiles::write(archiveFilePath(), QStringLiteral("Error saving archived invoices: "),
                      m_unreadableArchive, false, [this](Json::Encoder& encoder) {
                          writeArchivedInvoices(encoder, m_archivedInvoices);
                      });
}

double TimeTrackingStore::ActiveEntryState::currentDuration(Date now) const {
    double elapsed = entry.span(now) - totalPauseDuration;
    if (isPaused && pauseStartTime) {
        elapsed -= now.secondsSince(*pauseStartTime);
    }
    return elapsed;
}

double TimeTrackingStore::ActiveEntryState::currentDuration() const {
    return currentDuration(Clock::now());
}
