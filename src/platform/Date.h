#pragma once

#include <QDateTime>
#include <compare>

// A point in time as seconds since 2001-01-01 00:00:00 UTC, fractions kept.
// This is the form every stored record uses.
struct Date {
    double secondsSinceReferenceDate = 0;

    // 2001-01-01 00:00:00 UTC in seconds since the Unix epoch.
    static constexpr double referenceToUnixOffset = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double seconds)
        : secondsSinceReferenceDate(seconds) {}

    static Date fromUnixSeconds(double unixSeconds) {
        return Date(unixSeconds - referenceToUnixOffset);
    }
    static Date fromDateTime(const QDateTime& dateTime) {
        return fromUnixSeconds(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
    }

    // Conversions to QDateTime saturate at ±10^11 days from 1970 (about ±273 million
    // years): inside the ±292 million years QDateTime's 64-bit milliseconds hold,
    // with room for local time and calendar arithmetic on the result. The stored
    // seconds are never changed by this.
    static constexpr double dateTimeLimitMilliseconds = 8.64e18;

    double unixSeconds() const { return secondsSinceReferenceDate + referenceToUnixOffset; }
    // Local time; millisecond precision is all QDateTime keeps. Invalid for NaN.
    QDateTime toDateTime() const;

    Date addingSeconds(double seconds) const { return Date(secondsSinceReferenceDate + seconds); }
    // Seconds from other to this (positive when this is later).
    double secondsSince(Date other) const {
        return secondsSinceReferenceDate - other.secondsSinceReferenceDate;
    }

    friend constexpr bool operator==(Date, Date) = default;
    friend constexpr auto operator<=>(Date a, Date b) {
        return a.secondsSinceReferenceDate <=> b.secondsSinceReferenceDate;
    }
};
