#include "AppTestSupport.h"
#include "ScreenChecks.h"

#include "app/ContentView.h"
#include "app/MultiProjectView.h"
#include "app/Popover.h"
#include "app/ProjectView.h"
#include "app/RunningTimerCard.h"
#include "ui/Buttons.h"
#include "ui/Icons.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QtTest>

// What the user sees of the time-tracking screens at the popover's size.
class LayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runningTimerCardsStayOnView();
};

namespace {

// The section at the popover's size, shown.
struct PopoverScreen {
    StoreFixture fixture;
    ContentView content{1, AppSettings::shared()};

    PopoverScreen() {
        content.resize(Popover::contentSize);
        content.show();
    }
    MultiProjectView* tabs() const {
        return qobject_cast<MultiProjectView*>(content.sectionView());
    }
    ProjectView* screen() const {
        return qobject_cast<ProjectView*>(tabs()->tabView()->currentWidget());
    }
};

// Types a task and clicks "Start" as the user does.
void startByHand(ProjectView* screen, const QString& task) {
    Clock::advance(5); // cards are ordered by their start
    QTest::keyClicks(screen->taskField(), task);
    QTest::mouseClick(screen->startButton(), Qt::LeftButton);
    QTRY_VERIFY(!screen->isProcessing());
}

// Every card of the screen can be seen (scrolled to where there are more than
// fit) with its task, its figure and both buttons.
void verifyCardsOnView(ProjectView* screen, const QStringList& tasks) {
    QTRY_COMPARE(screen->timerCards().size(), tasks.size());
    QCOMPARE(screen->runningTimersSection()->isVisible(), !tasks.isEmpty());
    for (int i = 0; i < tasks.size(); ++i) {
        RunningTimerCard* card = screen->timerCards().at(i);
        screen->runningTimersArea()->ensureWidgetVisible(card, 0, 0);
        QTRY_COMPARE(whyNotOnView(card), QString());
        QCOMPARE(card->taskLabel()->text(), tasks.at(i));
        for (QWidget* part :
             {static_cast<QWidget*>(card->taskLabel()), static_cast<QWidget*>(card->elapsedLabel()),
              static_cast<QWidget*>(card->pauseResumeButton()),
              static_cast<QWidget*>(card->stopButton())}) {
            QCOMPARE(whyNotOnView(part), QString());
        }
    }
    // The task card below the timers stays on view as well.
    QCOMPARE(whyNotOnView(screen->startButton()), QString());
}

// Runs a checking helper and stops the test at its first failure.
#define CHECKED(call)                                                                              \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

} // namespace

void LayoutTest::runningTimerCardsStayOnView() {
    PopoverScreen p;
    ProjectView* screen = p.screen();
    TimeTrackingStore& store = p.content.timeStore();

    CHECKED(startByHand(screen, "Eins"));
    CHECKED(verifyCardsOnView(screen, {"Eins"}));
    CHECKED(startByHand(screen, "Zwei"));
    CHECKED(verifyCardsOnView(screen, {"Eins", "Zwei"}));
    saveScreenshot(&p.content, "timers-two");

    // Pause the first by a click on what is seen.
    RunningTimerCard* first = screen->timerCards().first();
    QTest::mouseClick(first->pauseResumeButton(), Qt::LeftButton);
    QVERIFY(store.activeEntries().value(first->entryId()).isPaused);
    CHECKED(verifyCardsOnView(screen, {"Eins", "Zwei"}));

    CHECKED(startByHand(screen, "Drei"));
    CHECKED(verifyCardsOnView(screen, {"Eins", "Zwei", "Drei"}));
    screen->runningTimersArea()->ensureWidgetVisible(screen->timerCards().first());
    saveScreenshot(&p.content, "timers-three");

    // Stop the one in the middle, then the first.
    QTest::mouseClick(screen->timerCards().at(1)->stopButton(), Qt::LeftButton);
    CHECKED(verifyCardsOnView(screen, {"Eins", "Drei"}));
    QTest::mouseClick(screen->timerCards().first()->stopButton(), Qt::LeftButton);
    CHECKED(verifyCardsOnView(screen, {"Drei"}));
    QTest::mouseClick(screen->timerCards().first()->stopButton(), Qt::LeftButton);
    CHECKED(verifyCardsOnView(screen, {}));
    QVERIFY(store.activeEntries().isEmpty());
    QCOMPARE(store.projects().first().entries.size(), 3);
}

QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
