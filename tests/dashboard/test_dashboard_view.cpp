#include "../app/AppTestSupport.h"

#include "app/ContentView.h"
#include "app/RunningTimerCard.h"
#include "app/TopNavigationBar.h"
#include "dashboard/ActiveTimerRow.h"
#include "dashboard/BarChartView.h"
#include "dashboard/DashboardCard.h"
#include "dashboard/DashboardFigures.h"
#include "dashboard/DashboardView.h"
#include "dashboard/ProjectSummaryRow.h"
#include "platform/Formatting.h"
#include "ui/CustomStyles.h"
#include "ui/OneLineLabel.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using CustomStyles::Tint;

namespace {

const QString nbsp(QChar(0x00A0));

QString euros(const QString& number) {
    return number + nbsp + QStringLiteral("€");
}

// The layout requests of new rows have run up to the scroll area.
bool isSettled(const DashboardView& view) {
    QApplication::processEvents();
    return view.scrollArea()->widget()->height() >=
           view.scrollArea()->widget()->minimumSizeHint().height();
}

// Shown at the popover's size less the navigation bar.
struct ShownDashboard {
    DashboardView view;
    explicit ShownDashboard(TimeTrackingStore& store)
        : view(store) {
        view.resize(370, 590);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(isSettled(view));
    }
};

QUuid timerNamed(const TimeTrackingStore& store, const QString& task) {
    for (const auto& state : store.activeEntries()) {
        if (state.entry.taskName == task) {
            return state.id;
        }
    }
    return {};
}

// Shown, not empty, and inside the scroll area's content.
bool isShownIn(const QWidget* widget, const DashboardView& view) {
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) {
        return false;
    }
    const QRect inContent(widget->mapTo(view.scrollArea()->widget(), QPoint(0, 0)), widget->size());
    return view.scrollArea()->widget()->rect().contains(inContent);
}

// Scrolled to, it lies inside the viewport.
bool isReachable(QWidget* widget, DashboardView& view) {
    if (!QTest::qWaitFor([&] { return isSettled(view); })) {
        return false;
    }
    view.scrollArea()->ensureWidgetVisible(widget, 0, 0);
    const QRect inViewport(widget->mapTo(view.scrollArea()->viewport(), QPoint(0, 0)),
                           widget->size());
    return isShownIn(widget, view) && view.scrollArea()->viewport()->rect().contains(inViewport);
}

QList<double> valuesOf(const BarChartView* chart) {
    QList<double> values;
    for (const auto& bar : chart->bars()) {
        values.append(bar.value);
    }
    return values;
}

} // namespace

class DashboardViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        Formatting::setTimeZone("Europe/Berlin");
        Formatting::setUserLocale("de_DE");
    }
    void cleanupTestCase() { Formatting::setUserLocale({}); }

    void showsTheFiguresOfASeededStore();
    void followsATickInPlace();
    void hiddenScreenWaitsAndCatchesUp();
    void timerCard_data();
    void timerCard();
    void longNamesStayOnOneLine();
    void manyProjectsScroll();
    void elapsedTextIsTheProjectScreens();
    void isTheFirstSectionOfTheRootView();
    void tintsFollowTheColorScheme();

    void chartMarks_data();
    void chartMarks();
    void chartBarsStandOnZeroInsideThePlot();
    void chartLinesAreSharp_data();
    void chartLinesAreSharp();
};

// Thursday, 5 March 2026, 15:07:09 in Berlin (the fixture's moment).
void DashboardViewTest::showsTheFiguresOfASeededStore() {
    StoreFixture f;
    TimeTrackingStore& store = *f.store;
    store.updateProject(0, "Website", 80);
    store.addProject("Intern", std::nullopt);
    f.addEntry(0, "Entwurf", -2 * 3600, 1800);   // today, 30 min at 80
    f.addEntry(0, "Gestern", -26 * 3600, 3600);  // yesterday, an hour at 80
    f.addEntry(1, "Ablage", -3 * 3600, 45 * 60); // today, no rate
    store.setSelectedProjectIndex(0);
    store.startTracking("Läuft");
    Clock::advance(60);
    store.setSelectedProjectIndex(1);
    store.startTracking("Pause");
    store.pauseTracking(timerNamed(store, "Pause"));
    Clock::advance(540);

    ShownDashboard shown(store);
    DashboardView& view = shown.view;

    QStringList titles;
    for (QLabel* title : view.sectionTitles()) {
        QVERIFY(isShownIn(title, view));
        titles << title->text();
    }
    QCOMPARE(titles, QStringList({"Laufende Timer", "Finanzen & Abrechnung", "Arbeitszeitübersicht",
                                  "Wochenübersicht"}));
    for (DashboardCard* card : view.cards()) {
        QVERIFY(isShownIn(card, view));
        QCOMPARE(card->width(), view.cards().first()->width());
    }
    QVERIFY(view.cards().first()->width() <= view.scrollArea()->viewport()->width());

    // Timers: the paused one was started last, so it comes second.
    QVERIFY(view.noTimersLabel()->isHidden());
    const auto rows = view.timerRows();
    QCOMPARE(rows.size(), 2);
    QVERIFY(isReachable(rows[0], view));
    QCOMPARE(rows[0]->taskLabel()->text(), QString("Läuft"));
    QCOMPARE(rows[0]->projectLabel()->text(), QString("Website"));
    QCOMPARE(rows[0]->startLabel()->text(), QString("Gestartet: 15:07"));
    QCOMPARE(rows[0]->durationLabel()->text(), QString("0:10:00"));
    QVERIFY(rows[0]->pausedBadge()->isHidden());
    QCOMPARE(rows[0]->durationLabel()->palette().color(QPalette::WindowText),
             CustomStyles::tint(&view, Tint::blue));
    QCOMPARE(rows[1]->projectLabel()->text(), QString("Intern"));
    QCOMPARE(rows[1]->durationLabel()->text(), QString("0:00:00"));
    QVERIFY(isShownIn(rows[1]->pausedBadge(), view));
    QCOMPARE(rows[1]->pausedBadge()->text(), QString("Pausiert"));
    QCOMPARE(rows[1]->durationLabel()->palette().color(QPalette::WindowText),
             CustomStyles::tint(&view, Tint::orange));

    // Finances: 1.5 h at 80 this month.
    QCOMPARE(view.currentMonthRevenueLabel()->text(), euros("120,00"));
    QCOMPARE(view.totalRevenueLabel()->text(), euros("120,00"));
    QCOMPARE(view.totalEarningsLabel()->text(), euros("120,00"));
    QCOMPARE(valuesOf(view.revenueChart()), QList<double>({0, 0, 120}));
    QCOMPARE(view.revenueChart()->bars().last().label, QString("März"));
    QVERIFY(isReachable(view.revenueChart(), view));
    QCOMPARE(view.revenueChart()->height(), 120);

    // Working times: today 30 + 45 min and the running 10 min.
    QCOMPARE(view.dateLabel()->text(), QString("Donnerstag, 5. März 2026"));
    QCOMPARE(view.todaysWorkTimeLabel()->text(), QString("1 Std., 25 Min."));
    QCOMPARE(view.totalWorkTimeLabel()->text(), QString("2 Std., 25 Min."));
    const auto projects = view.projectRows();
    QCOMPARE(projects.size(), 2);
    QCOMPARE(projects[0]->nameLabel()->text(), QString("Website"));
    QCOMPARE(projects[0]->timeLabel()->text(), QString("1 Std., 40 Min."));
    QCOMPARE(projects[0]->earningsLabel()->text(), euros("120,00"));
    QVERIFY(isReachable(projects[0]->earningsRow(), view));
    QCOMPARE(projects[1]->timeLabel()->text(), QString("0 Std., 45 Min."));
    QVERIFY(projects[1]->earningsRow()->isHidden());

    // The week: yesterday's hour, today's 85 minutes.
    QVERIFY(isReachable(view.weekChart(), view));
    QCOMPARE(view.weekChart()->height(), 200);
    const QList<double> week = valuesOf(view.weekChart());
    QCOMPARE(week.size(), 7);
    QCOMPARE(week[5], 1.0);
    QCOMPARE(week[6], 85 / 60.0);
    QCOMPARE(view.weekChart()->bars().last().label, QString("Do."));
    QCOMPARE(view.weeklyTotalLabel()->text(), QString("2 Std., 25 Min."));
    QCOMPARE(view.averagePerDayLabel()->text(), QString("0 Std., 20 Min."));
    QVERIFY(isReachable(view.averagePerDayLabel(), view));
}

void DashboardViewTest::followsATickInPlace() {
    StoreFixture f;
    TimeTrackingStore& store = *f.store;
    store.startTracking("Läuft");
    ShownDashboard shown(store);
    DashboardView& view = shown.view;
    const QPointer<ActiveTimerRow> row = view.timerRows().first();
    const QPointer<ProjectSummaryRow> project = view.projectRows().first();
    QCOMPARE(row->durationLabel()->text(), QString("0:00:00"));

    Clock::advance(61.5);
    Q_EMIT store.tick();
    QVERIFY(row);
    QVERIFY(project);
    QCOMPARE(view.timerRows().first(), row.data());
    QCOMPARE(row->durationLabel()->text(), QString("0:01:01"));
    QCOMPARE(view.todaysWorkTimeLabel()->text(), QString("0 Std., 1 Min."));
    QCOMPARE(project->timeLabel()->text(), QString("0 Std., 1 Min."));
    QCOMPARE(view.weekChart()->bars().last().value, 61.5 / 3600);

    // Paused, the figure stands; resumed, it goes on from there in blue.
    const QUuid id = store.activeEntries().cbegin().key();
    store.pauseTracking(id);
    Clock::advance(30);
    Q_EMIT store.tick();
    QCOMPARE(row->durationLabel()->text(), QString("0:01:01"));
    QVERIFY(row->pausedBadge()->isVisible());
    store.resumeTracking(id);
    Clock::advance(1);
    Q_EMIT store.tick();
    QCOMPARE(view.timerRows().first(), row.data());
    QCOMPARE(row->durationLabel()->text(), QString("0:01:02"));
    QVERIFY(row->pausedBadge()->isHidden());
    QCOMPARE(row->durationLabel()->palette().color(QPalette::WindowText),
             CustomStyles::tint(&view, Tint::blue));

    // Stopped, the row goes and its time moves into the project's entries.
    store.stopTracking(id);
    QVERIFY(view.timerRows().isEmpty());
    QVERIFY(view.noTimersLabel()->isVisible());
    QCOMPARE(project->timeLabel()->text(), QString("0 Std., 1 Min."));
}

void DashboardViewTest::hiddenScreenWaitsAndCatchesUp() {
    StoreFixture f;
    TimeTrackingStore& store = *f.store;
    store.startTracking("Läuft");
    ShownDashboard shown(store);
    DashboardView& view = shown.view;
    view.hide();
    Clock::advance(3600);
    Q_EMIT store.tick();
    store.addProject("Neu", 50);
    QCOMPARE(view.timerRows().first()->durationLabel()->text(), QString("0:00:00"));
    QCOMPARE(view.projectRows().size(), 1);

    view.show();
    QCOMPARE(view.timerRows().first()->durationLabel()->text(), QString("1:00:00"));
    QCOMPARE(view.projectRows().size(), 2);
    QTRY_VERIFY(isSettled(view));
    QVERIFY(isShownIn(view.projectRows().last(), view));
}

void DashboardViewTest::timerCard_data() {
    QTest::addColumn<QStringList>("timers"); // task names, started in project 0
    QTest::addColumn<bool>("deleteProject");
    QTest::addColumn<bool>("emptyText");
    QTest::addColumn<QStringList>("projectNames"); // of the rows shown
    QTest::addColumn<QString>("today");

    QTest::newRow("no timer") << QStringList() << false << true << QStringList()
                              << "0 Std., 0 Min.";
    QTest::newRow("two timers of one project")
        << QStringList({"Eins", "Zwei"}) << false << false << QStringList({"Website", "Website"})
        << "0 Std., 4 Min.";
    // The card is empty: a timer exists, but it has no row. Its time counts.
    QTest::newRow("timer of a deleted project")
        << QStringList({"Verwaist"}) << true << false << QStringList() << "0 Std., 2 Min.";
}

void DashboardViewTest::timerCard() {
    QFETCH(QStringList, timers);
    QFETCH(bool, deleteProject);
    QFETCH(bool, emptyText);
    QFETCH(QStringList, projectNames);
    StoreFixture f;
    TimeTrackingStore& store = *f.store;
    store.updateProject(0, "Website", std::nullopt);
    store.addProject("Bleibt", std::nullopt);
    store.setSelectedProjectIndex(0);
    for (const QString& task : timers) {
        store.startTracking(task);
        Clock::advance(1);
    }
    if (deleteProject) {
        store.deleteProject(0);
    }
    Clock::advance(120);
    ShownDashboard shown(store);
    DashboardView& view = shown.view;
    QCOMPARE(view.noTimersLabel()->isVisible(), emptyText);
    QStringList names;
    for (ActiveTimerRow* row : view.timerRows()) {
        QVERIFY(isShownIn(row, view));
        names << row->projectLabel()->text();
    }
    QCOMPARE(names, projectNames);
    if (emptyText) {
        QVERIFY(isShownIn(view.noTimersLabel(), view));
        QCOMPARE(view.noTimersLabel()->text(), QString("Keine aktiven Timer"));
    } else if (names.isEmpty()) {
        // Only the card's padding is left.
        QVERIFY(view.cards().first()->height() < 40);
    }
    QTEST(view.todaysWorkTimeLabel()->text(), "today");
}

void DashboardViewTest::longNamesStayOnOneLine() {
    StoreFixture f;
    TimeTrackingStore& store = *f.store;
    store.updateProject(0, "Kurz", std::nullopt);
    store.startTracking("Kurz");
    ShownDashboard shown(store);
    DashboardView& view = shown.view;
    const int rowHeight = view.timerRows().first()->height();
    const int boxHeight = view.projectRows().first()->height();

    const QString longName = QString("Sehr langer Name ").repeated(12);
    store.updateProject(0, longName, std::nullopt);
    Clock::advance(1);
    store.startTracking(longName);
    QTRY_VERIFY(isSettled(view));
    for (ActiveTimerRow* row : view.timerRows()) {
        QCOMPARE(row->height(), rowHeight);
        QVERIFY(isShownIn(row, view));
        QVERIFY(row->projectLabel()->isElided());
    }
    ActiveTimerRow* longRow = view.timerRows().last();
    QCOMPARE(longRow->taskLabel()->text(), longName);
    QVERIFY(longRow->taskLabel()->isElided());
    QVERIFY(isShownIn(longRow->durationLabel(), view));
    QCOMPARE(view.projectRows().first()->height(), boxHeight);
    QVERIFY(view.projectRows().first()->nameLabel()->isElided());
    QVERIFY(view.scrollArea()->widget()->width() <= view.scrollArea()->viewport()->width());
}

void DashboardViewTest::manyProjectsScroll() {
    StoreFixture f;
    for (int i = 0; i < 30; ++i) {
        f.store->addProject(QString("Projekt %1").arg(i),
                            i % 2 ? std::optional<double>(50) : std::nullopt);
    }
    ShownDashboard shown(*f.store);
    DashboardView& view = shown.view;
    QCOMPARE(view.projectRows().size(), 31);
    QVERIFY(view.scrollArea()->verticalScrollBar()->isVisible());
    QVERIFY(view.scrollArea()->verticalScrollBar()->maximum() > 0);
    QVERIFY(isReachable(view.projectRows().last(), view));
    QVERIFY(isReachable(view.weekChart(), view));
}

void DashboardViewTest::elapsedTextIsTheProjectScreens() {
    StoreFixture f;
    TimeTrackingStore& store = *f.store;
    store.startTracking("Läuft");
    Clock::advance(25 * 3600 + 59.9);
    store.pauseTracking(store.activeEntries().cbegin().key());
    Clock::advance(7.3);
    ShownDashboard shown(store);
    const auto& state = *store.activeEntries().cbegin();
    QCOMPARE(shown.view.timerRows().first()->durationLabel()->text(),
             RunningTimerCard::formattedElapsedTime(state, Clock::now()));
    QCOMPARE(shown.view.timerRows().first()->durationLabel()->text(), QString("25:00:59"));
    QCOMPARE(shown.view.timerRows().first()->duration(), state.currentDuration(Clock::now()));
}

void DashboardViewTest::isTheFirstSectionOfTheRootView() {
    StoreFixture f;
    ContentView content(1, AppSettings::shared());
    content.resize(370, 650);
    content.show();
    content.timeStore().startTracking("Läuft");
    content.setSelectedSection(0);
    auto* view = qobject_cast<DashboardView*>(content.sectionView());
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    // Below the bar, across the whole width, down to the bottom.
    QCOMPARE(view->geometry().top(), content.navigationBar()->geometry().bottom() + 1);
    QCOMPARE(view->width(), 370);
    QCOMPARE(view->geometry().bottom(), 649);
    QCOMPARE(view->timerRows().size(), 1);
    content.setSelectedSection(1);
    QVERIFY(!qobject_cast<DashboardView*>(content.sectionView()));
}

void DashboardViewTest::tintsFollowTheColorScheme() {
    StoreFixture f;
    f.store->updateProject(0, "Website", 80);
    ShownDashboard shown(*f.store);
    QLabel* amount = shown.view.totalEarningsLabel();
    const QColor light = amount->palette().color(QPalette::WindowText);
    QCOMPARE(light, CustomStyles::tint(CustomStyles::palette(false), Tint::green));
    CustomStyles::applyScheme(&shown.view, true);
    const QColor dark = amount->palette().color(QPalette::WindowText);
    QCOMPARE(dark, CustomStyles::tint(CustomStyles::palette(true), Tint::green));
    QVERIFY(dark != light);
    // The rest of the label's palette is the window's.
    QCOMPARE(amount->palette().color(QPalette::Window),
             CustomStyles::palette(true).color(QPalette::Window));
}

void DashboardViewTest::chartMarks_data() {
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("hours");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("no work") << QList<double>{0, 0, 0, 0, 0, 0, 0} << true
                             << QStringList({"0min", "15min", "30min", "45min", "1h"});
    QTest::newRow("an hour and a half")
        << QList<double>{0, 1.5, 0.25} << true << QStringList({"0min", "30min", "1h", "1h 30min"});
    QTest::newRow("long days") << QList<double>{7.2, 3} << true
                               << QStringList({"0min", "2h", "4h", "6h", "8h"});
    QTest::newRow("revenue") << QList<double>{2950.5, 3100, 927.1} << false
                             << QStringList({"0", "1.000", "2.000", "3.000", "4.000"});
    QTest::newRow("no revenue") << QList<double>{0, 0, 0} << false
                                << QStringList({"0,00", "0,25", "0,50", "0,75", "1,00"});
    // Marks fall on whole minutes: each label names its own mark.
    QTest::newRow("a minute and a half")
        << QList<double>{0, 0.025} << true << QStringList({"0min", "1min", "2min"});
    QTest::newRow("eighteen minutes")
        << QList<double>{0.3} << true << QStringList({"0min", "5min", "10min", "15min", "20min"});
    QTest::newRow("a negative entry")
        << QList<double>{-1, 0.5} << true << QStringList({"-60min", "-30min", "0min", "30min"});
}

void DashboardViewTest::chartMarks() {
    QFETCH(QList<double>, values);
    QFETCH(bool, hours);
    BarChartView chart(Tint::blue);
    if (hours) {
        DashboardView::configureHoursAxis(chart);
    }
    QList<BarChartView::Bar> bars;
    for (double value : values) {
        bars.append({QStringLiteral("x"), value});
    }
    chart.setBars(bars);
    QTEST(chart.valueAxisLabels(), "labels");
}

void DashboardViewTest::chartBarsStandOnZeroInsideThePlot() {
    BarChartView chart(Tint::green);
    chart.resize(320, 120);
    chart.setBars({{"Jan.", 500}, {"Feb.", 1000}, {"März", 0}});
    chart.show();
    const QRectF plot = chart.plotRect();
    QVERIFY(plot.width() > 200 && plot.height() > 60);
    QVERIFY(QRectF(chart.rect()).contains(plot));
    const QRectF half = chart.barRect(0);
    const QRectF full = chart.barRect(1);
    QVERIFY(plot.contains(half) && plot.contains(full));
    QCOMPARE(half.bottom(), full.bottom());
    QVERIFY(std::abs(full.height() - 2 * half.height()) <= 1);
    QVERIFY(half.center().x() < full.center().x());
    QCOMPARE(chart.barRect(2).height(), 0.0);
    // 0 to 1,000 in steps of 250: the tallest bar reaches the top mark.
    QCOMPARE(chart.valueMarks().last(), 1000.0);
    QVERIFY(std::abs(full.top() - plot.top()) <= 1);
}

void DashboardViewTest::chartLinesAreSharp_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("lineRows"); // device rows of every grid line
    QTest::newRow("1x") << 1.0 << 1;
    QTest::newRow("1.5x") << 1.5 << 2;
    QTest::newRow("2x") << 2.0 << 2;
    QTest::newRow("3x") << 3.0 << 3;
}

// Every grid line covers whole device rows in one colour: no half-tone rows
// from a line between two pixels.
void DashboardViewTest::chartLinesAreSharp() {
    QFETCH(double, ratio);
    QFETCH(int, lineRows);
    BarChartView chart(Tint::blue);
    chart.resize(301, 157);
    chart.setBars({{"a", 0}, {"b", 0}, {"c", 0}});
    QImage image((QSizeF(chart.size()) * ratio).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    const QRectF plot = chart.plotRect();
    const int x = int((plot.left() + plot.width() / 3) * ratio); // between two bars' places
    QList<int> runs;
    QRgb runColour = 0;
    int run = 0;
    for (int y = int(plot.top() * ratio) - 3; y < int(plot.bottom() * ratio) + 4; ++y) {
        const QRgb pixel = image.pixel(x, y);
        if (pixel == qRgb(255, 255, 255)) {
            if (run) {
                runs.append(run);
            }
            run = 0;
            continue;
        }
        QVERIFY2(run == 0 || pixel == runColour,
                 qPrintable(QString("a grid line is blurred at %1: %2 after %3")
                                .arg(y)
                                .arg(pixel, 0, 16)
                                .arg(runColour, 0, 16)));
        runColour = pixel;
        ++run;
    }
    QCOMPARE(runs.size(), chart.valueMarks().size());
    for (int rows : runs) {
        QCOMPARE(rows, lineRows);
    }
}

QTEST_MAIN(DashboardViewTest)
#include "test_dashboard_view.moc"
