#pragma once

#include "store/TimeEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// A named piece of work. Two projects are equal when their ids are equal.
struct Project {
    QUuid id;
    QString name;
    std::optional<double> hourlyRate;
    QList<TimeEntry> entries; // finished entries in the order added

    // Sum of the entries' spans; running timers are not entries.
    double totalDuration() const;

    friend bool operator==(const Project& a, const Project& b) { return a.id == b.id; }
};
Q_DECLARE_TYPEINFO(Project, Q_RELOCATABLE_TYPE);
// What a screen shows for its project index: the project at `index`, or, for
// an index that names none, a placeholder "Fehler" without rate or entries and
// with a new id at every call. The placeholder is never stored.
Project projectAtIndexOrPlaceholder(const QList<Project>& projects, int index);

inline size_t qHash(const Project& project, size_t seed = 0) {
    return qHash(project.id, seed);
}

// JSON forms of "projects.json": an array of projects with their entries.
// Decoding fails as a whole on any unreadable record; encoding fails on a
// number that is not finite.
std::optional<QList<Project>> decodeProjects(const QByteArray& json, QString* error);
std::optional<QByteArray> encodeProjects(const QList<Project>& projects, QString* error);
