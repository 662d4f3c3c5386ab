// The usage panel in the "Auto-Tracking" tab of the popover, with a month of
// recorded usage, in the light and the dark scheme.
#include "AppTestSupport.h"
#include "TestImages.h"

#include "app/ContentView.h"
#include "app/MultiProjectView.h"
#include "app/Popover.h"
#include "autotracking/AutoTrackingModel.h"
#include "autotracking/AutoTrackingView.h"
#include "autotracking/CalendarView.h"
#include "autotracking/UsageDataJson.h"
#include "platform/Calendar.h"
#include "platform/UserDefaults.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QtTest>

namespace {

// Every day of the month before `today`, a few sessions each.
QList<DailyAppUsage> monthOfUsage(Date today) {
    const QStringList apps = {"Texteditor", "Browser", "Terminal", "Mail"};
    const QList<QRgb> colors = {0xFF3366CC, 0xFFEE7700, 0xFF222222, 0xFF33AA55};
    QList<DailyAppUsage> days;
    const QDate last = today.toDateTime().date();
    for (QDate date(last.year(), last.month(), 1); date < last; date = date.addDays(1)) {
        DailyAppUsage day;
        day.id = QUuid::createUuid();
        day.date = Date::fromDateTime(date.startOfDay());
        Date at = day.date.addingSeconds(9 * 3600);
        for (int s = 0; s < 12; ++s) {
            const int app = (s * 7 + date.day()) % apps.size();
            AppUsageSession session;
            session.id = QUuid::createUuid();
            session.appName = apps[app];
            session.bundleIdentifier = QStringLiteral("org.example.") + apps[app];
            session.startTime = at;
            at = at.addingSeconds(300 + 60 * ((s * 13) % 17));
            session.endTime = at;
            session.iconData = TestImages::png(QSize(32, 32), QColor::fromRgba(colors[app]));
            day.sessions.append(session);
        }
        days.append(day);
    }
    return days;
}

// On screen without scrolling: visible, not empty, inside the area's viewport.
bool shownUnscrolled(QWidget* widget, QScrollArea* area) {
    const QRect inViewport(widget->mapTo(area->viewport(), QPoint()), widget->size());
    return widget->isVisible() && !widget->size().isEmpty() &&
           area->viewport()->rect().contains(inViewport);
}

} // namespace

class AutoTrackingTabTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void panelFitsThePopoverInBothSchemes();
};

void AutoTrackingTabTest::panelFitsThePopoverInBothSchemes() {
    StoreFixture f;
    Clock::setNow(Date::fromDateTime(QDateTime(QDate(2026, 3, 20), QTime(12, 0))));
    QByteArray json;
    QString error;
    const QList<DailyAppUsage> days = monthOfUsage(Clock::now());
    QVERIFY(UsageDataCodec().encode(days, &json, &error));
    UserDefaults::standard().setData(AutoTrackingManager::dataKey, json);

    auto* content = new ContentView(1, AppSettings::shared());
    Popover popover(content);
    popover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popover));
    auto* section = qobject_cast<MultiProjectView*>(content->sectionView());
    QVERIFY(section);
    section->tabView()->setCurrentIndex(section->tabView()->indexOf(section->autoTrackingArea()));
    auto* panel = section->autoTrackingArea()->findChild<AutoTrackingView*>();
    QVERIFY(panel);
    QCOMPARE(&panel->autoTrackingManager(), &section->autoTrackingManager());

    CalendarView* calendar = panel->calendar();
    const QList<QWidget*> parts = {panel->trackingSwitch(), panel->statusLabel(),
                                   calendar->monthTitle(),  calendar->previousButton(),
                                   calendar->nextButton(),  calendar->cell(0, 0),
                                   calendar->cell(5, 6),    panel->clearButton()};
    for (QWidget* part : parts) {
        QVERIFY2(shownUnscrolled(part, section->autoTrackingArea()),
                 part->metaObject()->className());
    }
    int marked = 0;
    for (int i = 0; i < CalendarView::rows * CalendarView::columns; ++i) {
        marked += calendar->cell(i / 7, i % 7)->hasRecord();
    }
    QCOMPARE(marked, days.size());
    if (const QString folder = qEnvironmentVariable("PLUMEWARDEN_SCREENSHOTS"); !folder.isEmpty()) {
        popover.grab().save(folder + QStringLiteral("/popover-usage-light.png"));
    }

    AppSettings::shared().setColorScheme(ColorSchemeOption::dark);
    QVERIFY(CustomStyles::isDark(panel->palette()));
    QVERIFY(CustomStyles::isDark(calendar->cell(2, 3)->palette()));
    if (const QString folder = qEnvironmentVariable("PLUMEWARDEN_SCREENSHOTS"); !folder.isEmpty()) {
        popover.grab().save(folder + QStringLiteral("/popover-usage-dark.png"));
    }
    AppSettings::shared().setColorScheme(ColorSchemeOption::light);
}

QTEST_MAIN(AutoTrackingTabTest)
#include "test_autotracking_tab.moc"
