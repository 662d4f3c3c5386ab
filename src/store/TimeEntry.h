#pragma once

#include "platform/Date.h"

#include <QString>
#include <QUuid>
#include <optional>

// One recorded span of work. Equal when every field is equal.
struct TimeEntry {
    QUuid id;
    QString taskName;
    Date startTime;
    std::optional<Date> endTime; // absent while its timer runs
    std::optional<QUuid> projectId;
    std::optional<QString> note;
    std::optional<double> hourlyRate; // overrides the rate passed to the earnings operations
    bool isInvoiced = false;

    // (endTime, or now) - startTime; not clamped.
    double span(Date now) const;
    double span() const;

    // The entry's own rate when present, else `rate`; 0 when neither. Not rounded.
    double earnings(std::optional<double> rate) const;
    // "--" when there is no rate at all, else de_DE currency ("0,00 €" fallback).
    QString formattedEarnings(std::optional<double> rate) const;
    // "05.03.25, 14:07:09" (de_DE short date, medium time, local time zone).
    QString formattedStartTime() const;
    // As formattedStartTime; "--" while there is no end.
    QString formattedEndTime() const;

    friend bool operator==(const TimeEntry&, const TimeEntry&) = default;
};
// Every member may be moved in memory as it is, so a growing list of a year's
// entries is moved as one block instead of entry by entry.
Q_DECLARE_TYPEINFO(TimeEntry, Q_RELOCATABLE_TYPE);
