#pragma once

#include "platform/Date.h"
#include "platform/Files.h"
#include "store/ArchivedInvoice.h"
#include "store/Customer.h"
#include "store/EncodedProjects.h"
#include "store/Project.h"
#include "store/SavedNote.h"
#include "store/TimeEntry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <optional>

// The one observable data store of a run (created by the root view).
// Every operation that changes a collection rewrites that collection's file at
// once; assigning a published property directly (setSelectedProjectIndex,
// setCustomers) only notifies.
class TimeTrackingStore : public QObject {
    Q_OBJECT
public:
    // A running or paused timer; held in memory only.
    struct ActiveEntryState {
        QUuid id; // equal to entry.id
        TimeEntry entry;
        bool isPaused = false;
        std::optional<Date> pauseStartTime;
        double totalPauseDuration = 0;
        QUuid projectId;

        // Time since the start less all completed pauses and the pause in progress.
        double currentDuration(Date now) const;
        double currentDuration() const;
    };

    // Process-wide: the user-defaults clean-up has run. Tests may set it back.
    static inline bool hasCleanedUserDefaults = false;

    explicit TimeTrackingStore(QObject* parent = nullptr);
    ~TimeTrackingStore() override;

    // Published state.
    const QList<Project>& projects() const { return m_projects; }
    int selectedProjectIndex() const { return m_selectedProjectIndex; }
    void setSelectedProjectIndex(int index); // notifies when it differs; writes nothing
    const QHash<QUuid, ActiveEntryState>& activeEntries() const { return m_activeEntries; }
    const QList<Customer>& customers() const { return m_customers; }
    void setCustomers(const QList<Customer>& customers); // notifies when it differs; writes nothing
    const QList<SavedNote>& savedNotes() const { return m_savedNotes; }
    const QList<ArchivedInvoice>& archivedInvoices() const { return m_archivedInvoices; }

    // The files of the collections (in the Documents folder); empty when there
    // is no Documents folder.
    static QString projectsFilePath();
    static QString customersFilePath();
    static QString savedNotesFilePath();
    static QString archiveFilePath();

    void saveCustomers();

    // "projects.json" is written on a background thread: an operation returns
    // before its save is on disk (the latest save wins, and the file is always
    // the old or the new whole content). This returns when every save of the
    // process's stores is on disk, after printing the failures among them. A
    // store waits for this when it goes, and before it loads.
    static void waitForWrites();

    // Operations, in the order the screens know them.
    void addManualEntry(const QUuid& toProject, const TimeEntry& entry);
    void deleteEntry(const QUuid& projectId, const QUuid& entryId);
    void markEntriesInvoiced(const QUuid& projectId, const QList<QUuid>& entryIds);
    void updateCustomer(const Customer& customer);
    void deleteCustomer(int index);
    void addSavedNote(const QString& name, const QString& content);
    void deleteSavedNote(const QUuid& id);
    // The project at the selected index; may create and save "Standardprojekt"
    // or move the index back to 0.
    Project currentProject();
    void addProject(const QString& name, std::optional<double> hourlyRate);
    void updateProject(int index, const QString& name, std::optional<double> hourlyRate);
    void deleteProject(int index);
    void startTracking(const QString& taskName);
    void pauseTracking(const QUuid& entryId);
    void stopTracking(const QUuid& entryId);
    void resetAllData();
    void resumeTracking(const QUuid& entryId);
    void resetProject(int index);
    void addArchivedInvoice(const QString& number, const std::optional<QString>& customer,
                            const QList<QUuid>& entryIDs);
    void deleteArchivedInvoice(const QUuid& id);

Q_SIGNALS:
    // After every change of published state.
    void changed();
    // Once a second from `timer`: running timers redraw.
    void tick();

private:
    void cleanupUserDefaults();
    void loadProjects();
    void loadCustomers();
    void loadSavedNotes();
    void loadArchivedInvoices();
    void saveProjects();
    void saveSavedNotes();
    void saveArchivedInvoices();
    qsizetype indexOfProject(const QUuid& id) const;

    QList<Project> m_projects;
    int m_selectedProjectIndex = 0;
    QHash<QUuid, ActiveEntryState> m_activeEntries;
    QList<Customer> m_customers;
    QList<SavedNote> m_savedNotes;
    QList<ArchivedInvoice> m_archivedInvoices;
    QTimer m_timer;
    // "projects.json" as last saved, in pieces; a save encodes what changed.
    EncodedProjects m_encodedProjects;
    QString m_projectsFile;
    // Files that existed but could not be read; kept aside before the first save.
    Files::UnreadableFile m_unreadableProjects;
    Files::UnreadableFile m_unreadableCustomers;
    Files::UnreadableFile m_unreadableSavedNotes;
    Files::UnreadableFile m_unreadableArchive;
};
