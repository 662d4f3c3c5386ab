#pragma once

#include "platform/Date.h"
#include "store/Project.h"

#include <QString>
#include <optional>

class QPainter;
class QPalette;
class QRect;

// One finished entry of the project screen's list: task name, start → end,
// duration and, when the project has a rate, the earnings. Rows are painted
// (the list may hold thousands), so this is a small value, not a widget.
class ProjectEntryRowView {
public:
    ProjectEntryRowView(const TimeEntry& entry, std::optional<double> hourlyRate);

    const TimeEntry& entry() const { return m_entry; }
    std::optional<double> hourlyRate() const { return m_hourlyRate; }

    QString startText() const { return m_entry.formattedStartTime(); }
    QString endText() const { return m_entry.formattedEndTime(); }
    // (end, or now) - start as H:MM:SS; pauses are not subtracted.
    QString durationText(Date now) const;
    // Only when the project has a rate: the entry's own rate wins.
    std::optional<QString> earningsText() const;
    // Everything the row shows, for screen readers.
    QString accessibleText(Date now) const;

    // Height of the painted row, without the space between rows.
    static int height();
    void paint(QPainter* painter, const QRect& rect, const QPalette& palette, Date now) const;

private:
    TimeEntry m_entry;
    std::optional<double> m_hourlyRate;
};
