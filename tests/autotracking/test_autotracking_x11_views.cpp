// The usage panel over a real X server without a window manager
// (tests/common/with-xvfb): windows of the test's own are brought to the
// front in turn and the day's window shows them as rows. The panel itself is
// drawn off screen.
#include "TestHome.h"
#include "XClient.h"

#include "WidgetChecks.h"
#include "autotracking/AutoTrackingModel.h"
#include "autotracking/AutoTrackingView.h"
#include "autotracking/CalendarView.h"
#include "autotracking/DailyUsageDetailView.h"
#include "autotracking/X11FrontmostApplicationProvider.h"
#include "platform/Calendar.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QtTest>

#include <memory>

class X11ViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CustomStyles::installApplicationStyle(false); }
    void twoWindowsInTurnAreTwoRowsOfTheDay();
};

void X11ViewsTest::twoWindowsInTurnAreTwoRowsOfTheDay() {
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run under tests/common/with-xvfb");
    TestHome home;
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home.path(QStringLiteral("system"))));
    XClient x;
    QVERIFY(x.ok());
    auto provider = makeX11FrontmostApplicationProvider();
    QDir().mkpath(home.path(QStringLiteral("defaults")));
    UserDefaults defaults(home.path(QStringLiteral("defaults")));
    Clock::setNow(Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(10, 0))));

    const xcb_window_t editor = x.createWindow("editor", "Editor");
    Values icon;
    appendIcon(icon, 32, 32, 0xFF336699);
    x.setIcon(editor, icon);
    const xcb_window_t viewer = x.createWindow("viewer", "Viewer");
    x.activate(editor);

    AutoTrackingManager manager(*provider, &defaults);
    AutoTrackingView panel(manager);
    panel.resize(346, 560);
    panel.show();
    QTest::mouseClick(panel.trackingSwitch(), Qt::LeftButton);
    QCOMPARE(panel.currentLabel()->text(), QStringLiteral("Aktuell: Editor"));

    Clock::advance(90);
    x.activate(viewer);
    manager.updateCurrentSession();
    QCOMPARE(panel.currentLabel()->text(), QStringLiteral("Aktuell: Viewer"));
    Clock::advance(30);
    x.activate(editor);
    manager.updateCurrentSession();
    Clock::advance(15);
    QTest::mouseClick(panel.trackingSwitch(), Qt::LeftButton);
    QVERIFY(!manager.isTracking());

    // Today's cell is marked; clicking it opens the day's window.
    CalendarView* calendar = panel.calendar();
    const Date today = Calendar::startOfDay(Clock::now());
    CalendarDayCell* cell = nullptr;
    for (int i = 0; i < CalendarView::rows * CalendarView::columns && !cell; ++i) {
        CalendarDayCell* candidate = calendar->cell(i / 7, i % 7);
        if (candidate->date() == today) {
            cell = candidate;
        }
    }
    QVERIFY(cell && cell->hasRecord());
    QTest::mouseClick(cell, Qt::LeftButton);
    DailyUsageDetailView* view = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != &panel) {
            view = window->findChild<DailyUsageDetailView*>();
        }
    }
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCOMPARE(view->totalLabel()->text(), QStringLiteral("Gesamtzeit: 2 Min."));
    QCOMPARE(view->rows().size(), 2);
    QCOMPARE(view->rows()[0]->appName(), QStringLiteral("Editor"));
    QCOMPARE(view->rows()[0]->duration(), 105.0);
    QVERIFY(view->rows()[0]->hasIcon());
    QCOMPARE(view->rows()[1]->appName(), QStringLiteral("Viewer"));
    QCOMPARE(view->rows()[1]->duration(), 30.0);
    QVERIFY(!view->rows()[1]->hasIcon());
    for (AppUsageDetailRow* row : view->rows()) {
        QVERIFY(isShownIn(row, view->scrollArea()));
    }
    view->window()->close();
}

QTEST_MAIN(X11ViewsTest)
#include "test_autotracking_x11_views.moc"
