#pragma once

#include "platform/Date.h"

#include <QAbstractButton>
#include <QDate>
#include <QList>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>

class AutoTrackingManager;
class QLabel;
class SymbolButton;
struct DailyAppUsage;

namespace Formatting {
class PatternFormatter;
}

// One day of the month grid: its number over a dot that marks a recorded day,
// on a tint while it is the selected day.
class CalendarDayCell : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int cellHeight = 36;

    explicit CalendarDayCell(QWidget* parent = nullptr);

    std::optional<Date> date() const { return m_date; }
    bool isInShownMonth() const { return m_inShownMonth; }
    bool hasRecord() const { return m_hasRecord; }
    bool isSelectedDay() const { return m_selected; }

    // No date: an empty cell that cannot be clicked.
    void setDay(std::optional<Date> date, const QString& dayText, const QString& longText,
                bool inShownMonth, bool hasRecord, bool selected);

    QSize sizeHint() const override { return {40, cellHeight}; }
    QSize minimumSizeHint() const override { return {20, cellHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Date> m_date;
    bool m_inShownMonth = false;
    bool m_hasRecord = false;
    bool m_selected = false;
};

// The month calendar of the usage panel: 6 weeks from the user's first
// weekday, recorded days marked; a click on a recorded day opens that day's
// window, a click on any day selects it.
class CalendarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int rows = 6;
    static constexpr int columns = 7;

    explicit CalendarView(AutoTrackingManager& autoTrackingManager, QWidget* parent = nullptr);
    ~CalendarView() override;

    // The user's first day of the week, 1 (Sunday) to 7 (Saturday).
    static int userFirstWeekday();
    int firstWeekday() const { return m_firstWeekday; }
    // Tests: another first weekday in the same numbering.
    void setFirstWeekday(int weekday);

    Date currentMonth() const { return m_currentMonth; }
    void setCurrentMonth(Date month);
    std::optional<Date> selectedDate() const { return m_selectedDate; }

    void showPreviousMonth();
    void showNextMonth();

    // The start of the day in grid row `row` (0 to 5) and column `column` (0 to 6).
    std::optional<Date> getDate(int row, int column) const;
    bool hasDataForDate(Date date) const;
    // Selects the day and opens the window of its record, if it has one.
    void selectDate(Date date);

    QLabel* monthTitle() const { return m_title; }
    QLabel* weekdayHead(int column) const { return m_heads.at(column); }
    CalendarDayCell* cell(int row, int column) const { return m_cells.at(row * columns + column); }
    SymbolButton* previousButton() const { return m_previous; }
    SymbolButton* nextButton() const { return m_next; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onManagerChanged();
    void collectRecordedDays() const;
    void updateHeads();
    void updateGrid();
    void openDayWindow(const DailyAppUsage& record);

    AutoTrackingManager& m_autoTrackingManager;
    std::optional<Date> m_selectedDate;
    Date m_currentMonth;
    int m_firstWeekday;
    std::unique_ptr<Formatting::PatternFormatter> m_dateFormatter;
    std::unique_ptr<Formatting::PatternFormatter> m_dayFormatter;
    std::unique_ptr<Formatting::PatternFormatter> m_weekdayFormatter;
    std::unique_ptr<Formatting::PatternFormatter> m_longFormatter;
    // The local days that have a record, refreshed when the tracker changes.
    mutable QSet<qint64> m_recordedDays;
    mutable bool m_dirty = true;

    QLabel* m_title;
    SymbolButton* m_previous;
    SymbolButton* m_next;
    QList<QLabel*> m_heads;
    QList<CalendarDayCell*> m_cells;
};
