#include "store/Project.h"

#include "platform/Clock.h"

double Project::totalDuration() const {
    const Date now = Clock::now();
    double total = 0;
    for (const TimeEntry& entry : entries) {
        total += entry.span(now);
    }
    return total;
}

Project projectAtIndexOrPlaceholder(const QList<Project>& projects, int index) {
    if (index >= 0 && index < projects.size()) {
        return projects.at(index);
    }
    Project placeholder;
    placeholder.id = QUuid::createUuid();
    placeholder.name = QStringLiteral("Fehler");
    return placeholder;
}
