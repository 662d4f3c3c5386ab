#pragma once

#include "dashboard/DashboardFigures.h"

#include <QDateTime>
#include <optional>

// Local wall-clock time (the test's zone is Europe/Berlin).
inline Date local(int year, int month, int day, int hour = 0, int minute = 0) {
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

// Projects and running timers built by hand, without a store.
struct FigureData {
    QList<Project> projects;
    DashboardFigures::ActiveEntries timers;

    int addProject(const QString& name, std::optional<double> rate = std::nullopt) {
        Project project;
        project.id = QUuid::createUuid();
        project.name = name;
        project.hourlyRate = rate;
        projects.append(project);
        return int(projects.size() - 1);
    }

    // A stored entry; no end leaves it open.
    TimeEntry& addEntry(int project, Date start, std::optional<Date> end,
                        std::optional<double> ownRate = std::nullopt) {
        TimeEntry entry;
        entry.id = QUuid::createUuid();
        entry.taskName = QStringLiteral("Aufgabe");
        entry.startTime = start;
        entry.endTime = end;
        entry.projectId = projects[project].id;
        entry.hourlyRate = ownRate;
        projects[project].entries.append(entry);
        return projects[project].entries.last();
    }

    // A timer of `projectId` (which need not exist); `pausedSince` pauses it.
    TimeTrackingStore::ActiveEntryState& addTimer(const QUuid& projectId, Date start,
                                                  double completedPauses = 0,
                                                  std::optional<Date> pausedSince = {}) {
        TimeTrackingStore::ActiveEntryState state;
        state.entry.id = QUuid::createUuid();
        state.entry.taskName = QStringLiteral("Läuft");
        state.entry.startTime = start;
        state.entry.projectId = projectId;
        state.id = state.entry.id;
        state.projectId = projectId;
        state.totalPauseDuration = completedPauses;
        state.isPaused = pausedSince.has_value();
        state.pauseStartTime = pausedSince;
        return timers.insert(state.id, state).value();
    }
};
