#include "platform/Clock.h"
#include "store/TimeTrackingStore.h"

#include <QSet>
#include <algorithm>

// The operations screens change data through. Each one notifies once after it
// changed published state and then writes at most the file of the collection it
// worked on.

namespace {

Project makeProject(const QString& name, std::optional<double> hourlyRate) {
    Project project;
    project.id = QUuid::createUuid();
    project.name = name;
    project.hourlyRate = hourlyRate;
    return project;
}

template <class T> qsizetype indexOfId(const QList<T>& items, const QUuid& id) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id == id) {
            return i;
        }
    }
    return -1;
}

template <class T> bool isValidIndex(const QList<T>& items, int index) {
    return index >= 0 && index < items.size();
}

} // namespace

Project* TimeTrackingStore::findProject(const QUuid& id) {
    const qsizetype index = indexOfId(m_projects, id);
    return index < 0 ? nullptr : &m_projects[index];
}

void TimeTrackingStore::addManualEntry(const QUuid& toProject, const TimeEntry& entry) {
    Project* project = findProject(toProject);
    if (!project) {
        return;
    }
    project->entries.append(entry);
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::deleteEntry(const QUuid& projectId, const QUuid& entryId) {
    Project* project = findProject(projectId);
    if (!project) {
        return;
    }
    const qsizetype index = indexOfId(project->entries, entryId);
    if (index < 0) {
        return;
    }
    project->entries.removeAt(index);
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::markEntriesInvoiced(const QUuid& projectId, const QList<QUuid>& entryIds) {
    Project* project = findProject(projectId);
    if (!project) {
        return;
    }
    // One pass over the entries; the first entry with an id is the one marked.
    QSet<QUuid> pending(entryIds.cbegin(), entryIds.cend());
    for (qsizetype i = 0; i < project->entries.size() && !pending.isEmpty(); ++i) {
        if (pending.remove(project->entries.at(i).id)) {
            project->entries[i].isInvoiced = true;
        }
    }
    Q_EMIT changed();
    saveProjects(); // also when nothing matched
}

void TimeTrackingStore::updateCustomer(const Customer& customer) {
    const qsizetype index = indexOfId(m_customers, customer.id);
    if (index < 0) {
        return;
    }
    m_customers[index] = customer;
    Q_EMIT changed();
    saveCustomers();
}

void TimeTrackingStore::deleteCustomer(int index) {
    if (!isValidIndex(m_customers, index)) {
        return;
    }
    m_customers.removeAt(index);
    Q_EMIT changed();
    saveCustomers();
}

void TimeTrackingStore::addSavedNote(const QString& name, const QString& content) {
    m_savedNotes.append(SavedNote{QUuid::createUuid(), name, content});
    Q_EMIT changed();
    saveSavedNotes();
}

void TimeTrackingStore::deleteSavedNote(const QUuid& id) {
    const qsizetype index = indexOfId(m_savedNotes, id);
    if (index < 0) {
        return;
    }
    m_savedNotes.removeAt(index);
    Q_EMIT changed();
    saveSavedNotes();
}

Project TimeTrackingStore::currentProject() {
    if (isValidIndex(m_projects, m_selectedProjectIndex)) {
        return m_projects.at(m_selectedProjectIndex);
    }
    if (m_projects.isEmpty()) {
        m_projects.append(makeProject(QStringLiteral("Standardprojekt"), std::nullopt));
        m_selectedProjectIndex = 0;
        Q_EMIT changed();
        saveProjects();
        return m_projects.first();
    }
    m_selectedProjectIndex = 0;
    Q_EMIT changed();
    return m_projects.first();
}

void TimeTrackingStore::addProject(const QString& name, std::optional<double> hourlyRate) {
    m_projects.append(makeProject(name, hourlyRate));
    m_selectedProjectIndex = int(m_projects.size() - 1);
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::updateProject(int index, const QString& name,
                                      std::optional<double> hourlyRate) {
    if (!isValidIndex(m_projects, index)) {
        return;
    }
    Project& project = m_projects[index];
    project.name = name;
    project.hourlyRate = hourlyRate;
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::deleteProject(int index) {
    if (!isValidIndex(m_projects, index)) {
        return;
    }
    m_projects.removeAt(index);
    // Timers of the removed project keep running; stopping them drops their entries.
    const int count = int(m_projects.size());
    if (m_selectedProjectIndex >= count) {
        m_selectedProjectIndex = std::max(count, 1) - 1;
    }
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::startTracking(const QString& taskName) {
    const Date now = Clock::now();
    const Project project = currentProject();

    TimeEntry entry;
    entry.id = QUuid::createUuid();
    entry.taskName = taskName;
    entry.startTime = now;
    entry.projectId = project.id;

    ActiveEntryState state;
    state.id = entry.id;
    state.entry = entry;
    state.projectId = project.id;
    m_activeEntries.insert(entry.id, state);
    Q_EMIT changed();
    saveProjects(); // the running timer itself is not part of the file
}

void TimeTrackingStore::pauseTracking(const QUuid& entryId) {
    const auto it = m_activeEntries.find(entryId);
    if (it == m_activeEntries.end()) {
        return;
    }
    // Pausing again moves the start of the pause.
    it->isPaused = true;
    it->pauseStartTime = Clock::now();
    Q_EMIT changed();
}

void TimeTrackingStore::resumeTracking(const QUuid& entryId) {
    const auto it = m_activeEntries.find(entryId);
    if (it == m_activeEntries.end()) {
        return;
    }
    if (it->isPaused && it->pauseStartTime) {
        it->totalPauseDuration += Clock::now().secondsSince(*it->pauseStartTime);
    }
    it->isPaused = false;
    it->pauseStartTime.reset();
    Q_EMIT changed();
}

void TimeTrackingStore::stopTracking(const QUuid& entryId) {
    const auto it = m_activeEntries.find(entryId);
    if (it == m_activeEntries.end()) {
        return;
    }
    // The stored span includes the pauses; the record keeps no pause time.
    TimeEntry entry = it->entry;
    entry.endTime = Clock::now();
    m_activeEntries.erase(it);

    Project* project = entry.projectId ? findProject(*entry.projectId) : nullptr;
    if (project) {
        project->entries.append(std::move(entry));
    }
    Q_EMIT changed();
    if (project) {
        saveProjects();
    }
}

void TimeTrackingStore::resetAllData() {
    m_projects = {makeProject(QStringLiteral("Standardprojekt"), std::nullopt)};
    m_selectedProjectIndex = 0;
    m_activeEntries.clear();
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::resetProject(int index) {
    if (!isValidIndex(m_projects, index)) {
        return;
    }
    m_projects[index].entries.clear();
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::addArchivedInvoice(const QString& number,
                                           const std::optional<QString>& customer,
                                           const QList<QUuid>& entryIDs) {
    ArchivedInvoice invoice;
    invoice.id = QUuid::createUuid();
    invoice.invoiceNumber = number;
    invoice.date = Clock::now();
    invoice.customerName = customer;
    invoice.entryIDs = entryIDs;
    m_archivedInvoices.append(invoice);
    Q_EMIT changed();
    saveArchivedInvoices();
}

void TimeTrackingStore::deleteArchivedInvoice(const QUuid& id) {
    const qsizetype index = indexOfId(m_archivedInvoices, id);
    if (index < 0) {
        return;
    }
    // The invoiced entries keep their mark.
    m_archivedInvoices.removeAt(index);
    Q_EMIT changed();
    saveArchivedInvoices();
}
