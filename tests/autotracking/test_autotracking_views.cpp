// The usage panel, its month calendar and the day windows with their registry.
#include "TestImages.h"
#include "TrackerFixture.h"

#include "autotracking/AutoTrackingView.h"
#include "autotracking/CalendarView.h"
#include "autotracking/DailyUsageDetailView.h"
#include "autotracking/DetailWindowManager.h"
#include "autotracking/UsageDataJson.h"
#include "platform/Calendar.h"
#include "platform/Formatting.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

namespace {

struct SessionRow {
    QString name;
    double seconds;
    QByteArray icon; // empty: none
};
using Sessions = QList<SessionRow>;

QByteArray pngIcon(QRgb color) {
    return TestImages::png(QSize(32, 32), QColor::fromRgba(color));
}

// A record of the day that starts at `day`, its sessions one after the other from 9:00.
DailyAppUsage record(Date day, const Sessions& sessions) {
    DailyAppUsage usage;
    usage.id = QUuid::createUuid();
    usage.date = day;
    Date at = day.addingSeconds(9 * 3600);
    for (const SessionRow& row : sessions) {
        AppUsageSession session;
        session.id = QUuid::createUuid();
        session.appName = row.name;
        session.bundleIdentifier = QStringLiteral("org.example.") + row.name;
        session.startTime = at;
        at = at.addingSeconds(row.seconds);
        session.endTime = at;
        if (!row.icon.isEmpty()) {
            session.iconData = row.icon;
        }
        usage.sessions.append(session);
    }
    return usage;
}

Date day(int year, int month, int dayOfMonth) {
    return berlin(year, month, dayOfMonth, 0, 0);
}

// Stores these days for the tracker and makes its manager.
AutoTrackingManager& managerWith(Tracker& t, const QList<DailyAppUsage>& days) {
    QByteArray json;
    QString error;
    UsageDataCodec().encode(days, &json, &error);
    t.defaults->setData(AutoTrackingManager::dataKey, json);
    return t.make();
}

// The clock on 10 March 2025 and one recorded day, the 3rd, with 90 s of Alpha.
AutoTrackingManager& oneRecordedDay(Tracker& t) {
    Clock::setNow(berlin(2025, 3, 10, 12, 0));
    return managerWith(t, {record(day(2025, 3, 3), {{QStringLiteral("Alpha"), 90, {}}})});
}

QList<QWidget*> dayWindows() {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->findChild<DailyUsageDetailView*>()) {
            windows.append(widget);
        }
    }
    return windows;
}

void closeDayWindows() {
    for (QWidget* window : dayWindows()) {
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Visible, not empty and inside `outer`'s rectangle.
bool shownInside(const QWidget* widget, const QWidget* outer) {
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) {
        return false;
    }
    const QRect where(widget->mapTo(outer->window(), QPoint()), widget->size());
    const QRect bounds(outer->mapTo(outer->window(), QPoint()), outer->size());
    return bounds.contains(where);
}

void saveShot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("PLUMEWARDEN_SCREENSHOTS");
    if (!folder.isEmpty()) {
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

} // namespace

Q_DECLARE_METATYPE(SessionRow)

class AutoTrackingViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { closeDayWindows(); }

    void calendarGrid_data();
    void calendarGrid();
    void monthStepsClamp_data();
    void monthStepsClamp();
    void recordedDaysAreMarkedAndOpenTheirWindow();
    void clearingAsksAndRemovesEveryMark();
    void panelFollowsTheTracker();

    void dayWindowRows_data();
    void dayWindowRows();
    void dayWindowOwnsItsDataAndReplacedEntriesStayApart();
    void closingADayWindowNeverQuits();
};

void AutoTrackingViewsTest::initTestCase() {
    Formatting::setTimeZone("Europe/Berlin");
    Formatting::setUserLocale("de_DE");
    CustomStyles::installApplicationStyle(false);
}

void AutoTrackingViewsTest::cleanupTestCase() {
    Formatting::setTimeZone({});
    Formatting::setUserLocale({});
}

void AutoTrackingViewsTest::calendarGrid_data() {
    QTest::addColumn<int>("firstWeekday");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QDate>("firstCell");
    QTest::addColumn<int>("columnOfThe1st");
    QTest::addColumn<QString>("heads"); // the seven column heads
    const QString monday = QStringLiteral("Mo. Di. Mi. Do. Fr. Sa. So.");
    const QString sunday = QStringLiteral("So. Mo. Di. Mi. Do. Fr. Sa.");
    QTest::newRow("Monday first, March 2025")
        << 2 << QDate(2025, 3, 1) << QDate(2025, 2, 24) << 5 << monday;
    QTest::newRow("Sunday first, March 2025")
        << 1 << QDate(2025, 3, 1) << QDate(2025, 2, 23) << 6 << sunday;
    QTest::newRow("1st on the first weekday")
        << 2 << QDate(2025, 9, 1) << QDate(2025, 9, 1) << 0 << monday;
    QTest::newRow("1st in the last column")
        << 2 << QDate(2026, 2, 1) << QDate(2026, 1, 26) << 6 << monday;
    QTest::newRow("February of a leap year")
        << 2 << QDate(2028, 2, 1) << QDate(2028, 1, 31) << 1 << monday;
    QTest::newRow("Sunday first, February 2026 from the 1st")
        << 1 << QDate(2026, 2, 1) << QDate(2026, 2, 1) << 0 << sunday;
}

void AutoTrackingViewsTest::calendarGrid() {
    QFETCH(int, firstWeekday);
    QFETCH(QDate, month);
    QFETCH(QDate, firstCell);
    QFETCH(int, columnOfThe1st);
    QFETCH(QString, heads);
    Tracker t;
    CalendarView calendar(t.make());
    calendar.setFirstWeekday(firstWeekday);
    calendar.setCurrentMonth(berlin(month.year(), month.month(), 15, 12, 0));
    calendar.resize(346, 320);
    calendar.show();

    QStringList shownHeads;
    for (int k = 0; k < CalendarView::columns; ++k) {
        shownHeads.append(calendar.weekdayHead(k)->text());
    }
    QCOMPARE(shownHeads.join(u' '), heads);
    QCOMPARE(calendar.monthTitle()->text(),
             Formatting::withPattern(day(month.year(), month.month(), 1), "MMMM yyyy"));

    // 42 consecutive days, each the start of its day; the month's own in primary colour.
    for (int i = 0; i < CalendarView::rows * CalendarView::columns; ++i) {
        const QDate expected = firstCell.addDays(i);
        CalendarDayCell* cell = calendar.cell(i / 7, i % 7);
        QCOMPARE(cell->date(), day(expected.year(), expected.month(), expected.day()));
        QCOMPARE(cell->text(), QString::number(expected.day()));
        QCOMPARE(cell->isInShownMonth(), expected.month() == month.month());
        QVERIFY(shownInside(cell, &calendar));
        QCOMPARE(cell->height(), CalendarDayCell::cellHeight);
    }
    QCOMPARE(calendar.cell(0, columnOfThe1st)->text(), QStringLiteral("1"));
    QVERIFY(calendar.cell(0, columnOfThe1st)->isInShownMonth());
    const QDate last = month.addMonths(1).addDays(-1);
    QCOMPARE(calendar.cell(5, 6)->date(),
             day(firstCell.addDays(41).year(), firstCell.addDays(41).month(),
                 firstCell.addDays(41).day()));
    QVERIFY(firstCell.addDays(41) > last); // the grid always reaches into the next month
}

void AutoTrackingViewsTest::monthStepsClamp_data() {
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("steps"); // negative: back
    QTest::addColumn<QDate>("shownDay");
    QTest::addColumn<QString>("title");
    const QTimeZone berlinZone("Europe/Berlin");
    QTest::newRow("31 January forward")
        << QDateTime(QDate(2026, 1, 31), QTime(10, 0), berlinZone) << 1 << QDate(2026, 2, 28)
        << QStringLiteral("Februar 2026");
    QTest::newRow("31 January of a leap year forward")
        << QDateTime(QDate(2028, 1, 31), QTime(10, 0), berlinZone) << 1 << QDate(2028, 2, 29)
        << QStringLiteral("Februar 2028");
    QTest::newRow("31 March back") << QDateTime(QDate(2025, 3, 31), QTime(10, 0), berlinZone) << -1
                                   << QDate(2025, 2, 28) << QStringLiteral("Februar 2025");
    QTest::newRow("into the year before")
        << QDateTime(QDate(2026, 1, 15), QTime(10, 0), berlinZone) << -2 << QDate(2025, 11, 15)
        << QStringLiteral("November 2025");
}

void AutoTrackingViewsTest::monthStepsClamp() {
    QFETCH(QDateTime, start);
    QFETCH(int, steps);
    QFETCH(QDate, shownDay);
    QFETCH(QString, title);
    Tracker t;
    CalendarView calendar(t.make());
    calendar.setCurrentMonth(Date::fromDateTime(start));
    calendar.selectDate(Date::fromDateTime(start));
    for (int i = 0; i < std::abs(steps); ++i) {
        QTest::mouseClick(steps < 0 ? calendar.previousButton() : calendar.nextButton(),
                          Qt::LeftButton);
    }
    QCOMPARE(calendar.currentMonth().toDateTime().date(), shownDay);
    QCOMPARE(calendar.monthTitle()->text(), title);
    QCOMPARE(calendar.cell(2, 0)->date()->toDateTime().date().month(), shownDay.month());
    // The selection stays, and is highlighted only where its day is in the grid.
    QCOMPARE(calendar.selectedDate(), Date::fromDateTime(start));
}

void AutoTrackingViewsTest::recordedDaysAreMarkedAndOpenTheirWindow() {
    Tracker t;
    Clock::setNow(berlin(2025, 3, 10, 12, 0));
    const Sessions alpha = {{QStringLiteral("Alpha"), 90, {}}};
    AutoTrackingManager& m =
        managerWith(t, {record(day(2025, 3, 3), alpha), record(day(2025, 2, 28), alpha)});
    CalendarView calendar(m);
    calendar.setFirstWeekday(2);
    calendar.resize(346, 320);
    calendar.show();

    // March 2025 from 24 February: the 28th is a leading cell, the 3rd in row 1.
    CalendarDayCell* leading = calendar.cell(0, 4);
    CalendarDayCell* third = calendar.cell(1, 0);
    CalendarDayCell* fourth = calendar.cell(1, 1);
    QCOMPARE(leading->text(), QStringLiteral("28"));
    QVERIFY(leading->hasRecord() && !leading->isInShownMonth());
    QVERIFY(third->hasRecord());
    int marked = 0;
    for (int i = 0; i < 42; ++i) {
        marked += calendar.cell(i / 7, i % 7)->hasRecord();
    }
    QCOMPARE(marked, 2);

    // A day without a record: only the selection moves.
    QTest::mouseClick(fourth, Qt::LeftButton);
    QVERIFY(fourth->isSelectedDay());
    QCOMPARE(calendar.selectedDate(), day(2025, 3, 4));
    QVERIFY(dayWindows().isEmpty());

    // A recorded day opens its window.
    QTest::mouseClick(third, Qt::LeftButton);
    QVERIFY(third->isSelectedDay() && !fourth->isSelectedDay());
    QCOMPARE(dayWindows().size(), 1);
    QWidget* window = dayWindows().first();
    QCOMPARE(window->windowTitle(), QStringLiteral("App-Nutzung: 3. März 2025"));
    QCOMPARE(window->size(), QSize(500, 600));
    QCOMPARE(window->minimumSize(), QSize(400, 300));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    const auto& entries = DetailWindowManager::shared().windowControllers();
    const QString key = QStringLiteral("detailWindowController_2025-03-02 23:00:00 +0000");
    QVERIFY(entries.contains(key));
    QCOMPARE(entries.value(key).controller.data(), window);
    auto* view = window->findChild<DailyUsageDetailView*>();
    QCOMPARE(view->rows().size(), 1);
    QVERIFY(shownInside(view->rows().first(), view->scrollArea()->viewport()));

    // A leading cell is a day like any other.
    QTest::mouseClick(leading, Qt::LeftButton);
    QCOMPARE(dayWindows().size(), 2);
    QVERIFY(entries.contains(QStringLiteral("detailWindowController_2025-02-27 23:00:00 +0000")));

    // Today is marked once its first session has been filed, not while it is open.
    t.desktop.bringToFront(QStringLiteral("Alpha"), QStringLiteral("org.alpha"));
    m.startTracking();
    CalendarDayCell* today = calendar.cell(2, 0);
    QCOMPARE(today->date(), day(2025, 3, 10));
    QVERIFY(!today->hasRecord());
    t.switchTo(QStringLiteral("Beta"), QStringLiteral("org.beta"), 60);
    QVERIFY(today->hasRecord());
    QVERIFY(calendar.hasDataForDate(berlin(2025, 3, 10, 23, 59)));
    QVERIFY(!calendar.hasDataForDate(day(2025, 3, 11)));
}

void AutoTrackingViewsTest::clearingAsksAndRemovesEveryMark() {
    Tracker t;
    AutoTrackingManager& m = oneRecordedDay(t);
    AutoTrackingView panel(m);
    panel.resize(346, 560);
    panel.show();
    CalendarDayCell* third = panel.calendar()->cell(1, 0);
    QVERIFY(third->hasRecord());

    MessageBox::setNextAnswer(MessageBox::Answer::cancel);
    QTest::mouseClick(panel.clearButton(), Qt::LeftButton);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Daten löschen"));
    QCOMPARE(MessageBox::lastMessage(),
             QStringLiteral("Möchtest du wirklich alle automatisch erfassten Daten löschen?"));
    QCOMPARE(m.dailyUsageData().size(), 1);
    QVERIFY(third->hasRecord());

    MessageBox::setNextAnswer(MessageBox::Answer::destructive);
    QTest::mouseClick(panel.clearButton(), Qt::LeftButton);
    QVERIFY(m.dailyUsageData().isEmpty());
    QVERIFY(!third->hasRecord());
    QCOMPARE(t.storedData(), QByteArray("[]"));
}

void AutoTrackingViewsTest::panelFollowsTheTracker() {
    Tracker t;
    AutoTrackingManager& m = oneRecordedDay(t);
    AutoTrackingView panel(m);
    panel.resize(346, 560);
    panel.show();
    QCOMPARE(panel.statusLabel()->text(), QStringLiteral("Inaktiv"));
    QVERIFY(!panel.currentLabel()->isVisible());
    QVERIFY(!panel.trackingSwitch()->isChecked());
    for (QWidget* part : std::initializer_list<QWidget*>{
             panel.trackingSwitch(), panel.statusDot(), panel.statusLabel(), panel.calendar(),
             panel.clearButton(), panel.calendar()->cell(5, 6)}) {
        QVERIFY2(shownInside(part, &panel), part->metaObject()->className());
    }
    saveShot(&panel, QStringLiteral("panel-off"));

    t.desktop.bringToFront(QStringLiteral("Texteditor"), QStringLiteral("org.editor"));
    QTest::mouseClick(panel.trackingSwitch(), Qt::LeftButton);
    QVERIFY(m.isTracking());
    QVERIFY(panel.trackingSwitch()->isChecked());
    QCOMPARE(panel.statusLabel()->text(), QStringLiteral("Aktiv - Erfasst Anwendungsnutzung"));
    QVERIFY(panel.currentLabel()->isVisible());
    QCOMPARE(panel.currentLabel()->text(), QStringLiteral("Aktuell: Texteditor"));
    QVERIFY(shownInside(panel.currentLabel(), &panel));

    t.switchTo(QStringLiteral("Ein Programm mit einem sehr, sehr langen Namen, der nicht passt"),
               QStringLiteral("org.long"), 30);
    QVERIFY(panel.currentLabel()->text().endsWith(QChar(0x2026)));
    QVERIFY(shownInside(panel.currentLabel(), &panel));
    QCOMPARE(panel.currentLabel()->accessibleName(),
             QStringLiteral("Aktuell: Ein Programm mit einem sehr, sehr langen Namen, der nicht "
                            "passt"));
    saveShot(&panel, QStringLiteral("panel-on"));

    QTest::mouseClick(panel.trackingSwitch(), Qt::LeftButton);
    QVERIFY(!m.isTracking());
    QVERIFY(!panel.trackingSwitch()->isChecked());
    QCOMPARE(panel.statusLabel()->text(), QStringLiteral("Inaktiv"));
    QVERIFY(!panel.currentLabel()->isVisible());

    // An assistive tool toggles instead of clicking.
    panel.trackingSwitch()->toggle();
    QVERIFY(m.isTracking());
    QCOMPARE(panel.statusLabel()->text(), QStringLiteral("Aktiv - Erfasst Anwendungsnutzung"));
    panel.trackingSwitch()->toggle();
    QVERIFY(!m.isTracking());
}

void AutoTrackingViewsTest::dayWindowRows_data() {
    QTest::addColumn<Sessions>("sessions");
    QTest::addColumn<QStringList>("rows"); // name|duration|icon colour or "none"|striped
    QTest::addColumn<QString>("total");
    const QByteArray red = pngIcon(0xFFFF0000);
    const QByteArray blue = pngIcon(0xFF0000FF);
    const QString a = QStringLiteral("Alpha"), b = QStringLiteral("Beta");
    const QString c = QStringLiteral("Gamma"), d = QStringLiteral("Delta");
    QTest::newRow("one application")
        << Sessions{{a, 3725, red}} << QStringList{"Alpha|1 Std., 2 Min. und 5 Sek.|red|plain"}
        << QStringLiteral("Gesamtzeit: 1 Std., 2 Min.");
    QTest::newRow("longest first, every second row striped")
        << Sessions{{a, 60, {}}, {b, 600, {}}, {c, 30, {}}, {d, 120, {}}, {a, 10, {}}}
        << QStringList{"Beta|0 Std., 10 Min. und 0 Sek.|none|plain",
                       "Delta|0 Std., 2 Min. und 0 Sek.|none|striped",
                       "Alpha|0 Std., 1 Min. und 10 Sek.|none|plain",
                       "Gamma|0 Std., 0 Min. und 30 Sek.|none|striped"}
        << QStringLiteral("Gesamtzeit: 13 Min.");
    QTest::newRow("equal times in name order")
        << Sessions{{c, 60, {}}, {a, 60, {}}, {b, 60, {}}}
        << QStringList{"Alpha|0 Std., 1 Min. und 0 Sek.|none|plain",
                       "Beta|0 Std., 1 Min. und 0 Sek.|none|striped",
                       "Gamma|0 Std., 1 Min. und 0 Sek.|none|plain"}
        << QStringLiteral("Gesamtzeit: 3 Min.");
    QTest::newRow("the icon of the first session of a name")
        << Sessions{{a, 60, blue}, {b, 30, {}}, {a, 60, red}, {b, 30, red}}
        << QStringList{"Alpha|0 Std., 2 Min. und 0 Sek.|blue|plain",
                       "Beta|0 Std., 1 Min. und 0 Sek.|none|striped"}
        << QStringLiteral("Gesamtzeit: 3 Min.");
    QTest::newRow("bytes that are no image")
        << Sessions{{a, 5, QByteArrayLiteral("\x89PNG broken")}}
        << QStringList{"Alpha|0 Std., 0 Min. und 5 Sek.|none|plain"}
        << QStringLiteral("Gesamtzeit: 0 Min.");
    QTest::newRow("59 seconds: no seconds in the total")
        << Sessions{{a, 59, {}}} << QStringList{"Alpha|0 Std., 0 Min. und 59 Sek.|none|plain"}
        << QStringLiteral("Gesamtzeit: 0 Min.");
    QTest::newRow("no sessions") << Sessions{} << QStringList{}
                                 << QStringLiteral("Gesamtzeit: 0 Min.");
}

void AutoTrackingViewsTest::dayWindowRows() {
    QFETCH(Sessions, sessions);
    QFETCH(QStringList, rows);
    QFETCH(QString, total);
    DailyAppUsage usage = record(day(2025, 3, 3), sessions);
    // Two applications of one display name are one row.
    if (sessions.size() == 4) {
        usage.sessions[2].bundleIdentifier = QStringLiteral("org.other.alpha");
    }
    DailyUsageDetailView view(usage);
    view.resize(500, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.totalLabel()->text(), total);
    QVERIFY(shownInside(view.totalLabel(), &view));
    QStringList shown;
    for (AppUsageDetailRow* row : view.rows()) {
        QString icon = QStringLiteral("none");
        if (row->hasIcon()) {
            const QImage image = row->grab().toImage();
            const QColor pixel =
                image.pixelColor(12 * image.width() / row->width(), image.height() / 2);
            icon = pixel.blue() > pixel.red() ? QStringLiteral("blue") : QStringLiteral("red");
        }
        shown.append(
            QStringList{row->appName(), row->durationText(), icon,
                        row->isStriped() ? QStringLiteral("striped") : QStringLiteral("plain")}
                .join(u'|'));
        QVERIFY(shownInside(row, view.scrollArea()->viewport()));
        QCOMPARE(row->height(), AppUsageDetailRow::rowHeight);
    }
    QCOMPARE(shown, rows);
    if (sessions.size() == 5) {
        saveShot(&view, QStringLiteral("day-window"));
    }
}

// The registry only points at windows: replacing an entry or closing a window
// never frees what another window still shows (run once under AddressSanitizer).
void AutoTrackingViewsTest::dayWindowOwnsItsDataAndReplacedEntriesStayApart() {
    Tracker t;
    Clock::setNow(berlin(2025, 3, 10, 12, 0));
    AutoTrackingManager& m =
        managerWith(t, {record(day(2025, 3, 3), {{QStringLiteral("Alpha"), 90, pngIcon(0xFFFF0000)},
                                                 {QStringLiteral("Beta"), 30, {}}})});
    auto calendar = std::make_unique<CalendarView>(m);
    const QString key = QStringLiteral("detailWindowController_2025-03-02 23:00:00 +0000");
    const auto& entries = DetailWindowManager::shared().windowControllers();

    calendar->selectDate(day(2025, 3, 3));
    QPointer<QWidget> first = dayWindows().value(0);
    calendar->selectDate(berlin(2025, 3, 3, 18, 0)); // the same day again: a second window
    QCOMPARE(dayWindows().size(), 2);
    QPointer<QWidget> second =
        dayWindows().value(0) == first ? dayWindows().value(1) : dayWindows().value(0);
    QVERIFY(first && second && first != second);
    QCOMPARE(entries.value(key).controller.data(), second.data());

    // The first window closes while its entry belongs to the second.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QCOMPARE(entries.value(key).controller.data(), second.data());

    // The tracker and the calendar go; the open window keeps its day.
    m.clearAllData();
    calendar.reset();
    t.manager.reset();
    auto* view = second->findChild<DailyUsageDetailView*>();
    QCOMPARE(view->dailyUsage().sessions.size(), 2);
    QCOMPARE(view->rows().size(), 2);
    QCOMPARE(view->rows().first()->appName(), QStringLiteral("Alpha"));
    QVERIFY(view->rows().first()->hasIcon());
    QVERIFY(!second->grab().isNull());

    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!second);
    QVERIFY(!entries.contains(key));

    // A window hidden some other way is dropped at the next registration.
    CalendarView again(
        managerWith(t, {record(day(2025, 3, 3), {{QStringLiteral("Alpha"), 90, {}}}),
                        record(day(2025, 3, 4), {{QStringLiteral("Alpha"), 90, {}}})}));
    again.selectDate(day(2025, 3, 3));
    dayWindows().first()->hide();
    again.selectDate(day(2025, 3, 4));
    QVERIFY(!entries.contains(key));
    QCOMPARE(entries.size(), 1);
}

void AutoTrackingViewsTest::closingADayWindowNeverQuits() {
    Tracker t;
    AutoTrackingManager& m = oneRecordedDay(t);
    CalendarView calendar(m); // as in a popover that is hidden: no window of ours is shown
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    calendar.selectDate(day(2025, 3, 3));
    QCOMPARE(dayWindows().size(), 1);
    // Only a running application quits on its last window: close it inside one.
    QTimer::singleShot(0, dayWindows().first(), &QWidget::close);
    QTimer::singleShot(200, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QApplication::exec(), 7);
    QCOMPARE(lastClosed.count(), 0);
    QVERIFY(dayWindows().isEmpty());
}

QTEST_MAIN(AutoTrackingViewsTest)
#include "test_autotracking_views.moc"
