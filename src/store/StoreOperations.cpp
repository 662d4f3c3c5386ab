#include "platform/Clock.h"
#include "store/TimeTrackingStore.h"

#include <QSet>
#include <algorithm>
#include <bitset>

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

// After each change of the projects the encoded file is told what changed, so
// that the save encodes only that.

qsizetype TimeTrackingStore::indexOfProject(const QUuid& id) const {
    return indexOfId(m_projects, id);
}

void TimeTrackingStore::addManualEntry(const QUuid& toProject, const TimeEntry& entry) {
    const qsizetype index = indexOfProject(toProject);
    if (index < 0) {
        return;
    }
    m_projects[index].entries.append(entry);
    m_encodedProjects.entryAppended(index);
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::deleteEntry(const QUuid& projectId, const QUuid& entryId) {
    const qsizetype index = indexOfProject(projectId);
    if (index < 0) {
        return;
    }
    const qsizetype entry = indexOfId(m_projects.at(index).entries, entryId);
    if (entry < 0) {
        return;
    }
    m_projects[index].entries.removeAt(entry);
    m_encodedProjects.entryRemoved(index, entry);
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::markEntriesInvoiced(const QUuid& projectId, const QList<QUuid>& entryIds) {
    const qsizetype index = indexOfProject(projectId);
    if (index < 0) {
        return;
    }
    QList<TimeEntry>& entries = m_projects[index].entries;
    // One pass over the entries; the first entry with an id is the one marked.
    // Most entries are ruled out by one bit, that of the low bits of their id
    // (which are random), before the set is asked.
    QSet<QUuid> pending(entryIds.cbegin(), entryIds.cend());
    constexpr uint idBits = 4095;
    std::bitset<idBits + 1> candidates;
    for (const QUuid& id : entryIds) {
        candidates.set(id.data1 & idBits);
    }
    for (qsizetype i = 0; i < entries.size() && !pending.isEmpty(); ++i) {
        const QUuid& id = entries.at(i).id;
        if (candidates.test(id.data1 & idBits) && pending.remove(id) && !entries.at(i).isInvoiced) {
            entries[i].isInvoiced = true;
            m_encodedProjects.entryChanged(index, i);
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
        m_encodedProjects.projectAppended();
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
    m_encodedProjects.projectAppended();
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
    m_encodedProjects.projectChanged(index);
    Q_EMIT changed();
    saveProjects();
}

void TimeTrackingStore::deleteProject(int index) {
    if (!isValidIndex(m_projects, index)) {
        return;
    }
    m_projects.removeAt(index);
    m_encodedProjects.projectRemoved(index);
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

    const qsizetype index = entry.projectId ? indexOfProject(*entry.projectId) : -1;
    if (index >= 0) {
        m_projects[index].entries.append(std::move(entry));
        m_encodedProjects.entryAppended(index);
    }
    Q_EMIT changed();
    if (index >= 0) {
        saveProjects();
    }
}

void TimeTrackingStore::resetAllData() {
    m_projects = {makeProject(QStringLiteral("Standardprojekt"), std::nullopt)};
    m_encodedProjects.everythingChanged();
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
    m_encodedProjects.entriesCleared(index);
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
