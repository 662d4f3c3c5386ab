#include "AppTestSupport.h"
#include "ScreenChecks.h"

#include "app/ContentView.h"
#include "app/MultiProjectView.h"
#include "app/NewProjectView.h"
#include "app/Popover.h"
#include "app/ProjectEntriesCard.h"
#include "app/ProjectSettingsView.h"
#include "app/ProjectToolbar.h"
#include "app/ProjectView.h"
#include "app/RunningTimerCard.h"
#include "ui/Buttons.h"
#include "ui/Icons.h"
#include "ui/OneLineLabel.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

// What the user sees of the time-tracking screens at the popover's size.
class LayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runningTimerCardsStayOnView_data();
    void runningTimerCardsStayOnView();
    void tabsFitAndPlusStaysOnView_data();
    void tabsFitAndPlusStaysOnView();
    void longNamesEndInAnEllipsis_data();
    void longNamesEndInAnEllipsis();
    void typingGoesOnInTheNewProject();
    void sheetsTabInScreenOrderAndShowFocus_data();
    void sheetsTabInScreenOrderAndShowFocus();
};

namespace {

// The section in the popover, shown: 370 × 650, which nothing can widen; the
// first project has `entries` finished entries.
struct PopoverScreen {
    StoreFixture fixture;
    std::unique_ptr<Popover> popover;

    explicit PopoverScreen(int entries = 0) {
        for (int i = 0; i < entries; ++i) {
            fixture.addEntry(0, QStringLiteral("Eintrag %1").arg(i + 1), -3600.0 * (i + 1), 1800);
        }
        fixture.store.reset(); // the popover's own store reads them
        popover = std::make_unique<Popover>(new ContentView(1, AppSettings::shared()));
        popover->show();
    }
    ContentView& content() const { return *static_cast<ContentView*>(popover->content()); }
    MultiProjectView* tabs() const {
        return qobject_cast<MultiProjectView*>(content().sectionView());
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
    // The task card below the timers and the buttons at the bottom stay on view.
    QCOMPARE(whyNotOnView(screen->startButton()), QString());
    for (QAbstractButton* button : screen->toolbar()->findChildren<QAbstractButton*>()) {
        QCOMPARE(whyNotOnView(button), QString());
    }
    QCOMPARE(screen->window()->size(), Popover::contentSize);
    if (screen->entriesCard()->isVisible()) {
        QCOMPARE(whyNotOnView(screen->entriesCard()), QString());
        QVERIFY(screen->entriesCard()->height() >= 60); // a row or two to see
    }
}

// Runs a checking helper and stops the test at its first failure.
#define CHECKED(call)                                                                              \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

} // namespace

void LayoutTest::runningTimerCardsStayOnView_data() {
    QTest::addColumn<int>("entries");
    QTest::newRow("no entries") << 0;
    QTest::newRow("entries") << 6;
}

void LayoutTest::runningTimerCardsStayOnView() {
    QFETCH(int, entries);
    PopoverScreen p(entries);
    ProjectView* screen = p.screen();
    TimeTrackingStore& store = p.content().timeStore();

    CHECKED(startByHand(screen, "Eins"));
    CHECKED(verifyCardsOnView(screen, {"Eins"}));
    CHECKED(startByHand(screen, "Zwei"));
    CHECKED(verifyCardsOnView(screen, {"Eins", "Zwei"}));
    saveScreenshot(&p.content(), QStringLiteral("timers-two-") + QTest::currentDataTag());

    // Pause the first by a click on what is seen.
    RunningTimerCard* first = screen->timerCards().first();
    QTest::mouseClick(first->pauseResumeButton(), Qt::LeftButton);
    QVERIFY(store.activeEntries().value(first->entryId()).isPaused);
    CHECKED(verifyCardsOnView(screen, {"Eins", "Zwei"}));

    CHECKED(startByHand(screen, "Drei"));
    CHECKED(verifyCardsOnView(screen, {"Eins", "Zwei", "Drei"}));
    screen->runningTimersArea()->ensureWidgetVisible(screen->timerCards().first());
    saveScreenshot(&p.content(), QStringLiteral("timers-three-") + QTest::currentDataTag());

    // Stop the one in the middle, then the first.
    QTest::mouseClick(screen->timerCards().at(1)->stopButton(), Qt::LeftButton);
    CHECKED(verifyCardsOnView(screen, {"Eins", "Drei"}));
    QTest::mouseClick(screen->timerCards().first()->stopButton(), Qt::LeftButton);
    CHECKED(verifyCardsOnView(screen, {"Drei"}));
    QTest::mouseClick(screen->timerCards().first()->stopButton(), Qt::LeftButton);
    CHECKED(verifyCardsOnView(screen, {}));
    QVERIFY(store.activeEntries().isEmpty());
    QCOMPARE(store.projects().first().entries.size(), entries + 3);
}

void LayoutTest::tabsFitAndPlusStaysOnView_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("elided");
    QTest::addColumn<bool>("overflow");
    QTest::newRow("one") << QStringList{"Standardprojekt"} << false << false;
    QTest::newRow("two") << QStringList{"Standardprojekt", "Zweites Projekt"} << false << false;
    QTest::newRow("ampersand") << QStringList{"A & B", "Müller && Söhne"} << false << false;
    QTest::newRow("four") << QStringList{"Standardprojekt", "Website Relaunch", "Buchhaltung",
                                         "Beratung"}
                          << true << false;
    QTest::newRow("long-name")
        << QStringList{"Standardprojekt",
                       "Relaunch der Website für die Bäckerei Görtz in Oberhausen und Umgebung"}
        << true << false;
    QTest::newRow("eight") << QStringList{"Standardprojekt", "Website", "Buchhaltung",
                                          "Beratung",        "Logo",    "Messe",
                                          "Katalog",         "Schulung"}
                           << true << true;
}

void LayoutTest::tabsFitAndPlusStaysOnView() {
    QFETCH(QStringList, names);
    QFETCH(bool, elided);
    QFETCH(bool, overflow);
    PopoverScreen p;
    TimeTrackingStore& store = p.content().timeStore();
    store.updateProject(0, names.first(), std::nullopt);
    for (const QString& name : names.mid(1)) {
        store.addProject(name, std::nullopt);
    }
    store.setSelectedProjectIndex(0);
    ProjectTabWidget* tabs = p.tabs()->tabView();
    ProjectTabBar* bar = tabs->projectTabBar();
    const int plus = bar->count() - 1;
    QCOMPARE(plus, names.size() + 1);
    saveScreenshot(&p.content(), QStringLiteral("tabs-") + QTest::currentDataTag());

    QCOMPARE(whyNotOnView(bar), QString());
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>()) {
        QVERIFY2(!arrow->isVisible(), "the tabs scroll");
    }
    bool anyElided = false;
    QStringList onBar;
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(bar);
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i)) {
            continue;
        }
        const QRect tab = bar->tabRect(i);
        QVERIFY2(bar->rect().contains(tab), qPrintable(bar->tabText(i)));
        QVERIFY(tab.width() >= bar->minimumTabWidth(i, bar->tabForm(i)));
        anyElided |= tab.width() < bar->naturalTabWidth(i, bar->tabForm(i));
        if (i < names.size()) {
            onBar << names.at(i);
            // Read as typed, "&" included.
            QCOMPARE(access->child(i)->text(QAccessible::Name), names.at(i));
            QCOMPARE(bar->displayText(i), names.at(i));
        }
    }
    QCOMPARE(anyElided, elided);
    QVERIFY(bar->isTabVisible(store.selectedProjectIndex()));
    QCOMPARE(onBar.size() < names.size(), overflow);
    QCOMPARE(tabs->overflowButton()->isVisible(), overflow);
    if (overflow) {
        QCOMPARE(whyNotOnView(tabs->overflowButton()), QString());
    }

    // "+" is on view without scrolling and takes a click.
    QVERIFY(bar->isTabVisible(plus));
    const QPoint centre = bar->tabRect(plus).center();
    QCOMPARE(p.content().childAt(bar->mapTo(&p.content(), centre)), bar);
    QCOMPARE(bar->tabAt(centre), plus);
    QTest::mouseClick(bar, Qt::LeftButton, {}, centre);
    QTRY_VERIFY(p.tabs()->showingNewProjectSheet());
    p.tabs()->newProjectSheet()->reject();
    QTRY_VERIFY(!p.tabs()->showingNewProjectSheet());

    if (overflow) {
        // Every project is one choice away: the menu lists them all.
        QTest::mouseClick(tabs->overflowButton(), Qt::LeftButton);
        auto* menu = tabs->overflowButton()->findChild<QMenu*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList listed;
        for (QAction* action : menu->actions()) {
            listed << action->text();
        }
        QCOMPARE(listed, names);
        const int last = names.size() - 1;
        QVERIFY(!bar->isTabVisible(last));
        menu->actions().at(last)->trigger();
        QCOMPARE(store.selectedProjectIndex(), last);
        QVERIFY(bar->isTabVisible(last));
        QCOMPARE(whyNotOnView(p.screen()), QString());
        QCOMPARE(p.screen()->headerLabel()->text(), names.at(last));
        QVERIFY(bar->isTabVisible(plus));
        QVERIFY(bar->rect().contains(bar->tabRect(plus)));
    }
}

void LayoutTest::longNamesEndInAnEllipsis_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << "Website" << false;
    QTest::newRow("words") << "Relaunch der Website für die Bäckerei Görtz in Oberhausen" << true;
    QTest::newRow("one word") << "Donaudampfschifffahrtsgesellschaftskapitänsmützen" << true;
    QTest::newRow("line break") << "Entwurf\nzweite Zeile mit noch mehr Text als Platz ist" << true;
}

void LayoutTest::longNamesEndInAnEllipsis() {
    QFETCH(QString, name);
    QFETCH(bool, elided);
    PopoverScreen p;
    TimeTrackingStore& store = p.content().timeStore();
    store.updateProject(0, name, std::nullopt);
    store.startTracking(name);
    ProjectView* screen = p.screen();
    QTRY_COMPARE(screen->timerCards().size(), 1);
    RunningTimerCard* card = screen->timerCards().first();
    saveScreenshot(&p.content(), QStringLiteral("names-") + QTest::currentDataTag());

    QCOMPARE(p.tabs()->tabView()->projectTabBar()->displayText(0),
             QString(name).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    for (QLabel* shown : {screen->headerLabel(), card->taskLabel()}) {
        QVERIFY(shown->height() < 2 * shown->fontMetrics().height());
        auto* label = qobject_cast<OneLineLabel*>(shown);
        QVERIFY(label);
        QCOMPARE(whyNotOnView(label), QString());
        QCOMPARE(label->text(), name);
        // One line that fits, cut at a character and marked.
        const QString text = label->shownText();
        QVERIFY(!text.contains(QLatin1Char('\n')));
        QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width());
        QCOMPARE(text.endsWith(QStringLiteral("…")), elided);
        QCOMPARE(label->isElided(), elided);
        // Hovering shows the whole name, where it is elided.
        QHelpEvent hover(QEvent::ToolTip, label->rect().center(),
                         label->mapToGlobal(label->rect().center()));
        QApplication::sendEvent(label, &hover);
        QCOMPARE(QToolTip::isVisible(), elided);
        if (elided) {
            QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), name);
            QToolTip::hideText();
        }
    }
    // The name pushes nothing off the screen.
    const auto gears = screen->findChildren<SymbolButton*>();
    const auto gear = std::find_if(gears.cbegin(), gears.cend(), [](const SymbolButton* b) {
        return b->toolTip() == QStringLiteral("Projekteinstellungen");
    });
    QVERIFY(gear != gears.cend());
    QCOMPARE(whyNotOnView(*gear), QString());
    QCOMPARE(whyNotOnView(card->stopButton()), QString());
    QCOMPARE(whyNotOnView(card), QString());
}

void LayoutTest::typingGoesOnInTheNewProject() {
    PopoverScreen p;
    QApplication::setActiveWindow(p.popover.get());
    ProjectTabBar* bar = p.tabs()->tabView()->projectTabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(bar->count() - 1).center());
    QTRY_VERIFY(p.tabs()->showingNewProjectSheet());
    NewProjectView* sheet = p.tabs()->newProjectSheet();
    QTest::keyClicks(sheet->nameField(), "Website");
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    QTRY_VERIFY(!p.tabs()->showingNewProjectSheet());

    ProjectView* created = p.screen();
    QCOMPARE(created->headerLabel()->text(), QString("Website"));
    QApplication::setActiveWindow(p.popover.get());
    QTRY_COMPARE(QApplication::focusWidget(), created->taskField());
    QCOMPARE(whyNotOnView(created->taskField()), QString());
    // What is typed next starts a timer in the new project.
    QTest::keyClicks(QApplication::focusWidget(), "Entwurf");
    QTest::keyClick(created->startButton(), Qt::Key_Return);
    TimeTrackingStore& store = p.content().timeStore();
    QTRY_COMPARE(store.activeEntries().size(), 1);
    QCOMPARE(store.activeEntries().cbegin()->projectId, store.projects().at(1).id);
    QCOMPARE(store.activeEntries().cbegin()->entry.taskName, QString("Entwurf"));
}

void LayoutTest::sheetsTabInScreenOrderAndShowFocus_data() {
    QTest::addColumn<bool>("settings");
    QTest::addColumn<QStringList>("stops");
    QTest::newRow("new project") << false
                                 << QStringList{"Schließen", "Projektname",
                                                "Stundensatz (optional)", "Abbrechen", "Erstellen"};
    QTest::newRow("project settings") << true
                                      << QStringList{"Projektname", "Stundensatz (€, optional)",
                                                     "Projekt löschen", "Abbrechen", "Speichern"};
}

void LayoutTest::sheetsTabInScreenOrderAndShowFocus() {
    QFETCH(bool, settings);
    QFETCH(QStringList, stops);
    PopoverScreen p;
    TimeTrackingStore& store = p.content().timeStore();
    store.addProject("Zweites", 40);
    Sheet* sheet = nullptr;
    if (settings) {
        p.screen()->showProjectSettings();
        sheet = p.screen()->projectSettingsSheet();
    } else {
        auto* created = new NewProjectView(store, &p.content());
        created->setAttribute(Qt::WA_DeleteOnClose);
        created->nameField()->setText("Website"); // "Erstellen" takes part once enabled
        created->open();
        sheet = created;
    }
    QVERIFY(sheet && sheet->isVisible());
    QApplication::setActiveWindow(sheet);

    // One round of Tab from the first control in reading order.
    const auto nameOf = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    QList<QWidget*> controls;
    for (QWidget* child : sheet->findChildren<QWidget*>()) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            controls << child;
        }
    }
    const auto first = std::find_if(controls.cbegin(), controls.cend(),
                                    [&](QWidget* w) { return nameOf(w) == stops.first(); });
    QVERIFY(first != controls.cend());
    // The user goes by keyboard: focus is drawn (a click's focus is not).
    sheet->setAttribute(Qt::WA_KeyboardFocusChange);
    (*first)->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited;
    QList<QImage> focused;
    for (int i = 0; i < stops.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(nameOf(focus), stops.at(i));
        QCOMPARE(whyNotOnView(focus), QString());
        visited << focus;
        focused << focus->grab().toImage();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), visited.first());
    QCOMPARE(controls.size(), stops.size()); // no stop on an unnamed container

    // Screen order: top to bottom, and left to right within a row.
    for (int i = 1; i < visited.size(); ++i) {
        const QRect before(visited[i - 1]->mapTo(sheet, QPoint()), visited[i - 1]->size());
        const QRect after(visited[i]->mapTo(sheet, QPoint()), visited[i]->size());
        const bool sameRow = qAbs(before.center().y() - after.center().y()) < before.height() / 2;
        QVERIFY2(sameRow ? after.left() > before.left() : after.top() > before.top(),
                 qPrintable(stops.at(i)));
    }
    // Each stop looks different while it has the focus.
    visited.last()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i + 1 < visited.size(); ++i) {
        QVERIFY2(visited[i]->grab().toImage() != focused[i], qPrintable(stops.at(i)));
    }
    visited.first()->setFocus(Qt::TabFocusReason);
    QVERIFY2(visited.last()->grab().toImage() != focused.last(), qPrintable(stops.last()));
    sheet->reject();
}

QTEST_MAIN(LayoutTest)
#include "test_layout.moc"
