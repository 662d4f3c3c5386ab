#include "dashboard/DashboardView.h"

#include "dashboard/ActiveTimerRow.h"
#include "dashboard/BarChartView.h"
#include "dashboard/DashboardCard.h"
#include "dashboard/DashboardFigures.h"
#include "dashboard/LabelText.h"
#include "dashboard/ProjectSummaryRow.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"
#include "ui/ScreenScrollArea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;
using CustomStyles::Tint;

namespace {

constexpr int standardPadding = 12;

// A thin separator line across the card.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), CustomStyles::withOpacity(
                                     CustomStyles::color(this, SystemColor::secondary), 0.3));
    }
};

QLabel* makeLabel(const QString& text, TextStyle style, QWidget* parent,
                  QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(weight == QFont::Normal ? CustomStyles::font(style)
                                           : CustomStyles::font(style, weight));
    return label;
}

// In the secondary colour: captions and the date line.
QLabel* makeSecondaryLabel(const QString& text, TextStyle style, QWidget* parent) {
    QLabel* label = makeLabel(text, style, parent);
    CustomStyles::setTextColor(label, SystemColor::secondary);
    return label;
}

// The column that holds a card's content.
QVBoxLayout* columnIn(QWidget* content, int spacing) {
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QLabel* makeAmountLabel(QWidget* parent, QFont::Weight weight = QFont::DemiBold) {
    QLabel* label = makeLabel(QString(), TextStyle::title3, parent, weight);
    CustomStyles::setTextTint(label, Tint::green);
    return label;
}

// A caption over its figure, aligned to one side.
QVBoxLayout* captionOver(QLabel* caption, QLabel* figure, Qt::Alignment side) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(caption, 0, side);
    column->addWidget(figure, 0, side);
    return column;
}

// Two columns at the card's edges.
QHBoxLayout* twoColumns(QVBoxLayout* left, QVBoxLayout* right) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(left);
    row->addStretch(1);
    row->addLayout(right);
    return row;
}

// A caption, a flexible space and the figure.
QHBoxLayout* captionBeside(QLabel* caption, QLabel* figure, int top, int bottom) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, top, 0, bottom);
    row->addWidget(caption);
    row->addStretch(1);
    row->addWidget(figure);
    return row;
}

QList<BarChartView::Bar> barsOf(const QList<WeeklyDataPoint>& points) {
    QList<BarChartView::Bar> bars;
    for (const WeeklyDataPoint& point : points) {
        bars.append({point.day, point.hours});
    }
    return bars;
}

QList<BarChartView::Bar> barsOf(const QList<MonthlyRevenueDataPoint>& points) {
    QList<BarChartView::Bar> bars;
    for (const MonthlyRevenueDataPoint& point : points) {
        bars.append({point.month, point.revenue});
    }
    return bars;
}

} // namespace

DashboardView::DashboardView(TimeTrackingStore& timeStore, QWidget* parent)
    : QWidget(parent)
    , m_timeStore(timeStore)
    , m_scrollArea(makeScreenScrollArea(this)) {
    setObjectName(QStringLiteral("DashboardView"));
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The window background fills the whole section, also beyond the content.
    for (QWidget* area : {static_cast<QWidget*>(this), m_scrollArea->viewport()}) {
        area->setBackgroundRole(CustomStyles::role(SystemColor::windowBackground));
        area->setAutoFillBackground(true);
    }

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, standardPadding, 0, standardPadding);
    stack->setSpacing(20);
    addSection(stack, QStringLiteral("Laufende Timer"), makeTimersContent());
    addSection(stack, QStringLiteral("Finanzen & Abrechnung"), makeFinancesContent());
    addSection(stack, QStringLiteral("Arbeitszeitübersicht"), makeWorkTimeContent());
    addSection(stack, QStringLiteral("Wochenübersicht"), makeWeekContent());
    stack->addStretch(1);
    m_scrollArea->setWidget(content);

    connect(&m_timeStore, &TimeTrackingStore::changed, this, &DashboardView::onStoreSignal);
    connect(&m_timeStore, &TimeTrackingStore::tick, this, &DashboardView::onStoreSignal);
    refresh();
}

DashboardView::~DashboardView() = default;

DashboardCard* DashboardView::addSection(QVBoxLayout* stack, const QString& title,
                                         QWidget* content) {
    auto* section = new QVBoxLayout;
    section->setSpacing(12);
    QLabel* heading = makeLabel(title, TextStyle::headline, nullptr);
    heading->setContentsMargins(standardPadding, 0, standardPadding, 0);
    section->addWidget(heading);
    m_titles.append(heading);

    auto* card = new DashboardCard(content);
    m_cards.append(card);
    // The card keeps a margin for its shadow; together they make the standard one.
    auto* outside = new QHBoxLayout;
    outside->setContentsMargins(standardPadding - card->contentsMargins().left(), 0,
                                standardPadding - card->contentsMargins().right(), 0);
    outside->addWidget(card);
    section->addLayout(outside);
    stack->addLayout(section);
    return card;
}

QWidget* DashboardView::makeTimersContent() {
    auto* content = new QWidget;
    m_timersLayout = columnIn(content, 12);
    m_noTimers =
        makeSecondaryLabel(QStringLiteral("Keine aktiven Timer"), TextStyle::body, content);
    m_noTimers->setAlignment(Qt::AlignCenter);
    m_noTimers->setContentsMargins(standardPadding, standardPadding, standardPadding,
                                   standardPadding);
    m_timersLayout->addWidget(m_noTimers);
    return content;
}

QWidget* DashboardView::makeFinancesContent() {
    auto* content = new QWidget;
    QVBoxLayout* stack = columnIn(content, 12);
    stack->addWidget(
        makeLabel(QStringLiteral("Monatlicher Umsatz"), TextStyle::subheadline, content));

    m_revenueChart = new BarChartView(Tint::green, content);
    m_revenueChart->setFixedHeight(120);
    m_revenueChart->setAccessibleName(QStringLiteral("Monatlicher Umsatz"));
    stack->addWidget(m_revenueChart);

    QLabel* current =
        makeSecondaryLabel(QStringLiteral("Aktueller Monat:"), TextStyle::caption, content);
    QLabel* total = makeSecondaryLabel(QStringLiteral("Gesamt:"), TextStyle::caption, content);
    m_currentMonthRevenue = makeAmountLabel(content);
    m_totalRevenue = makeAmountLabel(content);
    stack->addLayout(twoColumns(captionOver(current, m_currentMonthRevenue, Qt::AlignLeft),
                                captionOver(total, m_totalRevenue, Qt::AlignRight)));
    return content;
}

QWidget* DashboardView::makeWorkTimeContent() {
    auto* content = new QWidget;
    QVBoxLayout* stack = columnIn(content, 16);

    m_date = makeSecondaryLabel(QString(), TextStyle::subheadline, content);
    stack->addWidget(m_date, 0, Qt::AlignHCenter);

    m_todaysWorkTime = makeLabel(QString(), TextStyle::title3, content, QFont::DemiBold);
    stack->addLayout(
        captionBeside(makeLabel(QStringLiteral("Arbeitszeit heute:"), TextStyle::body, content),
                      m_todaysWorkTime, 0, 4));
    stack->addWidget(new Divider(content));
    m_totalWorkTime = makeLabel(QString(), TextStyle::title3, content, QFont::DemiBold);
    stack->addLayout(
        captionBeside(makeLabel(QStringLiteral("Gesamtarbeitszeit:"), TextStyle::body, content),
                      m_totalWorkTime, 4, 4));
    stack->addWidget(new Divider(content));

    auto* projects = new QVBoxLayout;
    projects->setSpacing(12);
    projects->addWidget(makeLabel(QStringLiteral("Projekte Übersicht"), TextStyle::subheadline,
                                  content, QFont::Medium));
    m_projectsLayout = new QVBoxLayout;
    m_projectsLayout->setSpacing(12);
    projects->addLayout(m_projectsLayout);
    m_totalEarnings = makeAmountLabel(content, QFont::Bold);
    projects->addLayout(captionBeside(
        makeLabel(QStringLiteral("Gesamtverdienst"), TextStyle::body, content, QFont::Bold),
        m_totalEarnings, 8, 0));
    stack->addLayout(projects);
    return content;
}

void DashboardView::configureHoursAxis(BarChartView& chart) {
    chart.setValueFormat(&DashboardFigures::formatHoursForAxis);
    chart.setValueSteps({1, 2, 5, 10, 15, 30}, 60);
}

QWidget* DashboardView::makeWeekContent() {
    auto* content = new QWidget;
    QVBoxLayout* stack = columnIn(content, 8);
    stack->setContentsMargins(0, 8, 0, 0);

    m_weekChart = new BarChartView(Tint::blue, content);
    m_weekChart->setFixedHeight(200);
    m_weekChart->setValueAxisSide(BarChartView::AxisSide::leading);
    configureHoursAxis(*m_weekChart);
    m_weekChart->setAccessibleName(QStringLiteral("Wochenübersicht"));
    stack->addWidget(m_weekChart);

    m_weeklyTotal = makeLabel(QString(), TextStyle::title3, content, QFont::DemiBold);
    m_averagePerDay = makeLabel(QString(), TextStyle::title3, content, QFont::DemiBold);
    QHBoxLayout* figures = twoColumns(captionOver(makeLabel(QStringLiteral("Gesamt diese Woche:"),
                                                            TextStyle::subheadline, content),
                                                  m_weeklyTotal, Qt::AlignLeft),
                                      captionOver(makeLabel(QStringLiteral("Durchschnitt pro Tag:"),
                                                            TextStyle::subheadline, content),
                                                  m_averagePerDay, Qt::AlignRight));
    figures->setContentsMargins(0, 8, 0, 0);
    stack->addLayout(figures);
    return content;
}

void DashboardView::onStoreSignal() {
    if (!isVisible()) {
        m_dirty = true;
        return;
    }
    refresh();
}

void DashboardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_dirty) {
        refresh();
    }
}

void DashboardView::refresh() {
    m_dirty = false;
    const Date now = Clock::now();
    const QList<Project>& projects = m_timeStore.projects();
    const DashboardFigures::Summary summary =
        DashboardFigures::summary(projects, m_timeStore.activeEntries(), now);

    refreshTimers(now);

    m_revenueChart->setBars(barsOf(summary.monthlyRevenueData));
    LabelText::setAmount(m_currentMonthRevenue, summary.currentMonthRevenue);
    LabelText::setAmount(m_totalRevenue, summary.totalEarnings);

    LabelText::setFrom(m_date, Calendar::startOfDay(now).secondsSinceReferenceDate,
                       [&] { return DashboardFigures::formattedCurrentDate(now); });
    LabelText::setDuration(m_todaysWorkTime, summary.todaysWorkTime);
    LabelText::setDuration(m_totalWorkTime, summary.totalWorkTime);
    refreshProjects(summary);
    LabelText::setAmount(m_totalEarnings, summary.totalEarnings);

    m_weekChart->setBars(barsOf(summary.weeklyData));
    LabelText::setDuration(m_weeklyTotal, summary.weeklyTotalTime);
    LabelText::setDuration(m_averagePerDay, summary.averagePerDay());
}

void DashboardView::refreshTimers(Date now) {
    const auto& timers = m_timeStore.activeEntries();
    const QList<Project>& projects = m_timeStore.projects();
    struct Shown {
        const TimeTrackingStore::ActiveEntryState* state;
        const Project* project;
    };
    // A timer whose project is gone has no row.
    QList<Shown> shown;
    for (const auto& state : timers) {
        const auto project = std::find_if(projects.begin(), projects.end(), [&](const Project& p) {
            return p.id == state.projectId;
        });
        if (project != projects.end()) {
            shown.append({&state, &*project});
        }
    }
    // The store's map has no order; oldest first keeps the rows still.
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        if (a.state->entry.startTime != b.state->entry.startTime) {
            return a.state->entry.startTime < b.state->entry.startTime;
        }
        return a.state->id.toString() < b.state->id.toString();
    });

    bool sameRows = shown.size() == m_timerRows.size();
    for (qsizetype i = 0; sameRows && i < shown.size(); ++i) {
        sameRows = m_timerRowIds[i] == shown[i].state->id;
    }
    if (!sameRows) {
        qDeleteAll(m_timerRows);
        m_timerRows.clear();
        m_timerRowIds.clear();
        for (const Shown& s : shown) {
            auto* row = new ActiveTimerRow(s.project->name, s.state->entry.taskName,
                                           s.state->entry.startTime, s.state->currentDuration(now),
                                           s.state->isPaused);
            m_timerRowIds.append(s.state->id);
            m_timersLayout->addWidget(row);
            m_timerRows.append(row);
        }
    } else {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const auto* state = shown[i].state;
            m_timerRows[i]->setValues(shown[i].project->name, state->entry.taskName,
                                      state->entry.startTime, state->currentDuration(now),
                                      state->isPaused);
        }
    }
    // With timers but none of a project that still exists, the card stays empty.
    m_noTimers->setVisible(timers.isEmpty());
}

void DashboardView::refreshProjects(const DashboardFigures::Summary& summary) {
    const QList<Project>& projects = m_timeStore.projects();
    bool sameRows = projects.size() == m_projectRows.size();
    for (qsizetype i = 0; sameRows && i < projects.size(); ++i) {
        sameRows = m_projectRows[i]->projectId() == projects[i].id;
    }
    if (!sameRows) {
        qDeleteAll(m_projectRows);
        m_projectRows.clear();
        for (const Project& project : projects) {
            auto* row = new ProjectSummaryRow(project.id);
            m_projectsLayout->addWidget(row);
            m_projectRows.append(row);
        }
    }
    for (qsizetype i = 0; i < projects.size(); ++i) {
        m_projectRows[i]->setValues(projects[i].name, summary.projectTotalTimes[i],
                                    summary.projectEarnings[i]);
    }
}
