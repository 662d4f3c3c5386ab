#pragma once

#include "platform/Date.h"

#include <QList>
#include <QUuid>
#include <QWidget>

class ActiveTimerRow;
class BarChartView;
class DashboardCard;
class ProjectSummaryRow;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TimeTrackingStore;

namespace DashboardFigures {
struct Summary;
}

// The first section of the popover: running timers, finances with the revenue
// of three months, working times per day, in total and per project, and the
// last seven days, in four cards that scroll. It only shows. Every change of
// the store and every tick recompute all figures while the screen is visible;
// a hidden screen does nothing and catches up when it is shown.
class DashboardView : public QWidget {
    Q_OBJECT
public:
    explicit DashboardView(TimeTrackingStore& timeStore, QWidget* parent = nullptr);
    ~DashboardView() override;

    // The week chart's value axis: hours labelled by formatHoursForAxis, in
    // whole minutes below an hour.
    static void configureHoursAxis(BarChartView& chart);

    // Recomputes every figure at the clock's now and updates the screen in
    // place; rows are made anew only when the timers or projects shown change.
    void refresh();

    QScrollArea* scrollArea() const { return m_scrollArea; }
    QList<QLabel*> sectionTitles() const { return m_titles; }
    QList<DashboardCard*> cards() const { return m_cards; }
    QLabel* noTimersLabel() const { return m_noTimers; }
    QList<ActiveTimerRow*> timerRows() const { return m_timerRows; }
    BarChartView* revenueChart() const { return m_revenueChart; }
    QLabel* currentMonthRevenueLabel() const { return m_currentMonthRevenue; }
    QLabel* totalRevenueLabel() const { return m_totalRevenue; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* todaysWorkTimeLabel() const { return m_todaysWorkTime; }
    QLabel* totalWorkTimeLabel() const { return m_totalWorkTime; }
    QList<ProjectSummaryRow*> projectRows() const { return m_projectRows; }
    QLabel* totalEarningsLabel() const { return m_totalEarnings; }
    BarChartView* weekChart() const { return m_weekChart; }
    QLabel* weeklyTotalLabel() const { return m_weeklyTotal; }
    QLabel* averagePerDayLabel() const { return m_averagePerDay; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onStoreSignal();
    DashboardCard* addSection(QVBoxLayout* stack, const QString& title, QWidget* content);
    QWidget* makeTimersContent();
    QWidget* makeFinancesContent();
    QWidget* makeWorkTimeContent();
    QWidget* makeWeekContent();
    void refreshTimers(Date now);
    void refreshProjects(const DashboardFigures::Summary& summary);

    TimeTrackingStore& m_timeStore;
    QScrollArea* m_scrollArea;
    bool m_dirty = true;

    QList<QLabel*> m_titles;
    QList<DashboardCard*> m_cards;

    QVBoxLayout* m_timersLayout = nullptr;
    QLabel* m_noTimers = nullptr;
    QList<ActiveTimerRow*> m_timerRows;
    QList<QUuid> m_timerRowIds;

    BarChartView* m_revenueChart = nullptr;
    QLabel* m_currentMonthRevenue = nullptr;
    QLabel* m_totalRevenue = nullptr;

    QLabel* m_date = nullptr;
    QLabel* m_todaysWorkTime = nullptr;
    QLabel* m_totalWorkTime = nullptr;
    QVBoxLayout* m_projectsLayout = nullptr;
    QList<ProjectSummaryRow*> m_projectRows;
    QLabel* m_totalEarnings = nullptr;

    BarChartView* m_weekChart = nullptr;
    QLabel* m_weeklyTotal = nullptr;
    QLabel* m_averagePerDay = nullptr;
};
