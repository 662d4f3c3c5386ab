#include "AppTestSupport.h"

#include "app/CardView.h"
#include "app/ContentView.h"
#include "app/MultiProjectView.h"
#include "app/NavigationButton.h"
#include "app/NewProjectView.h"
#include "app/Popover.h"
#include "app/ProjectSettingsView.h"
#include "app/ProjectView.h"
#include "app/TopNavigationBar.h"
#include "ui/CustomStyles.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QtTest>

using CustomStyles::SystemColor;

class ShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void navigationButtonStates_data();
    void navigationButtonStates();
    void navigationBarSelectsSections();
    void sectionStateIsDiscardedAndMadeAnew();
    void keyboardFollowsIntoTheChosenSection();
    void colorSchemeAppliesToTheWholePopoverAtOnce();
    void popoverPlacement_data();
    void popoverPlacement();
    void popoverKeepsItselfWhileItsSheetIsOpen();
    void sheetsHideAndComeBackWithThePopover();
    void typingGoesOnWhereItStoodWhenTheSheetComesBack();
    void escapeHidesThePopoverWithoutSheet();
    void cardViewPadsAndDrawsNothing();
};

namespace {

// The popover opened below a tray icon, with the section of the projects.
struct OpenPopover {
    StoreFixture fixture;
    ContentView* content = new ContentView(1, AppSettings::shared());
    Popover popover{content};

    OpenPopover() { popover.showRelativeTo(QRect(600, 0, 24, 24)); }
    ProjectView* firstScreen() const {
        return qobject_cast<MultiProjectView*>(content->sectionView())->projectViews().first();
    }
};

QColor expected(const QPalette& palette, SystemColor color, double opacity) {
    return CustomStyles::withOpacity(CustomStyles::color(palette, color), opacity);
}

} // namespace

void ShellTest::navigationButtonStates_data() {
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("destructive");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("accent");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<int>("foreground");
    QTest::addColumn<double>("foregroundOpacity");
    QTest::addColumn<int>("background"); // -1: clear
    QTest::addColumn<double>("backgroundOpacity");
    const int none = -1;
    const int white = -2;
    const auto c = [](SystemColor color) { return int(color); };
    QTest::newRow("plain") << false << false << false << false << false << c(SystemColor::secondary)
                           << 1.0 << none << 0.0;
    QTest::newRow("hovered") << false << false << false << false << true << c(SystemColor::primary)
                             << 1.0 << c(SystemColor::control) << 0.7;
    QTest::newRow("selected") << false << false << true << false << false << c(SystemColor::primary)
                              << 1.0 << c(SystemColor::control) << 0.8;
    QTest::newRow("selected hovered")
        << false << false << true << false << true << c(SystemColor::primary) << 1.0
        << c(SystemColor::control) << 0.9;
    QTest::newRow("disabled wins")
        << true << true << true << true << false << c(SystemColor::secondary) << 0.5 << none << 0.0;
    QTest::newRow("destructive") << false << true << false << false << false << c(SystemColor::red)
                                 << 1.0 << none << 0.0;
    QTest::newRow("destructive hovered") << false << true << false << false << true << white << 1.0
                                         << c(SystemColor::control) << 0.7;
    QTest::newRow("accent") << false << false << false << true << false << c(SystemColor::accent)
                            << 1.0 << c(SystemColor::accent) << 0.2;
    QTest::newRow("accent hovered")
        << false << false << false << true << true << white << 1.0 << c(SystemColor::accent) << 0.9;
}

void ShellTest::navigationButtonStates() {
    QFETCH(bool, disabled);
    QFETCH(bool, destructive);
    QFETCH(bool, selected);
    QFETCH(bool, accent);
    QFETCH(bool, hovered);
    QFETCH(int, foreground);
    QFETCH(double, foregroundOpacity);
    QFETCH(int, background);
    QFETCH(double, backgroundOpacity);
    int clicks = 0;
    NavigationButton button(
        "trash", "Zurücksetzen", [&] { ++clicks; }, disabled, destructive, selected, accent);
    CustomStyles::applyScheme(&button, false);
    button.setHovered(hovered);
    const QPalette palette = button.palette();
    const QColor fg = foreground == -2
                          ? QColor(Qt::white)
                          : expected(palette, SystemColor(foreground), foregroundOpacity);
    QCOMPARE(button.foregroundColor(), fg);
    const QColor bg = background == -1
                          ? QColor(Qt::transparent)
                          : expected(palette, SystemColor(background), backgroundOpacity);
    QCOMPARE(button.backgroundColor(), bg);
    QCOMPARE(button.iconIsSemibold(), selected);
    QCOMPARE(button.size(), QSize(78, 46));
    QCOMPARE(button.toolTip(), QString("Zurücksetzen"));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, disabled ? 0 : 1);
}

void ShellTest::navigationBarSelectsSections() {
    TopNavigationBar bar(1);
    const auto& buttons = bar.buttons();
    QCOMPARE(buttons.size(), 4);
    QStringList labels;
    QStringList icons;
    for (NavigationButton* button : buttons) {
        labels << button->label();
        icons << button->icon();
    }
    QCOMPARE(labels, QStringList({"Dashboard", "Zeiterfassung", "Profil", "Einstellungen"}));
    QCOMPARE(icons, QStringList({"chart.bar.xaxis", "timer", "person.fill", "gearshape.fill"}));
    QVERIFY(buttons[1]->isSelected());
    bar.show();
    QSignalSpy chosen(&bar, &TopNavigationBar::sectionChosen);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toInt(), 2);
    bar.setSelectedSection(2);
    QVERIFY(buttons[2]->isSelected());
    QVERIFY(!buttons[1]->isSelected());
    QCOMPARE(buttons[1]->foregroundColor(), CustomStyles::color(&bar, SystemColor::secondary));
    QCOMPARE(buttons[2]->foregroundColor(), CustomStyles::color(&bar, SystemColor::primary));
}

void ShellTest::sectionStateIsDiscardedAndMadeAnew() {
    StoreFixture f;
    ContentView content(1, AppSettings::shared());
    content.resize(370, 650);
    content.show();
    auto* tabs = qobject_cast<MultiProjectView*>(content.sectionView());
    QVERIFY(tabs);
    TimeTrackingStore* store = &content.timeStore();
    QPointer<MultiProjectView> first = tabs;
    store->addProject("Zweites", std::nullopt);
    store->startTracking("Läuft");

    QTest::mouseClick(content.navigationBar()->buttons()[2], Qt::LeftButton);
    QCOMPARE(content.selectedSection(), 2);
    QVERIFY(first.isNull());
    QCOMPARE(content.sectionView()->objectName(), QString("section2"));

    QTest::mouseClick(content.navigationBar()->buttons()[1], Qt::LeftButton);
    auto* again = qobject_cast<MultiProjectView*>(content.sectionView());
    QVERIFY(again);
    // The same store: the timer survived, the tab selection too.
    QCOMPARE(&content.timeStore(), store);
    QCOMPARE(store->activeEntries().size(), 1);
    QCOMPARE(again->tabView()->currentIndex(), 1);
    QCOMPARE(again->lastSelectedIndex(), 0);
}

// Clicking a section leaves no focus ring on another section's button: the
// keyboard goes where typing starts, else to the chosen section's button, and
// a ring shows only once the keyboard moves the focus.
void ShellTest::keyboardFollowsIntoTheChosenSection() {
    OpenPopover open;
    QVERIFY(QTest::qWaitForWindowActive(&open.popover));
    const QList<NavigationButton*>& buttons = open.content->navigationBar()->buttons();
    QTRY_VERIFY(open.firstScreen()->taskField()->hasFocus());
    const QImage plainDashboard = buttons[0]->grab().toImage();

    QTest::mouseClick(buttons[3], Qt::LeftButton);
    QCOMPARE(open.content->selectedSection(), 3);
    QCOMPARE(QApplication::focusWidget(), buttons[3]);
    QCOMPARE(buttons[0]->grab().toImage(), plainDashboard);
    // A focus that came with a click is not drawn.
    const QImage clickedSettings = buttons[3]->grab().toImage();
    buttons[3]->clearFocus();
    const QImage selectedSettings = buttons[3]->grab().toImage();
    QCOMPARE(clickedSettings, selectedSettings);

    QTest::mouseClick(buttons[2], Qt::LeftButton);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(field && open.content->sectionView()->isAncestorOf(field));
    QVERIFY(field->isVisible());
    QCOMPARE(field->accessibleName(), QString("Firma"));

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), open.firstScreen()->taskField());

    // Tab from the task field on: the keyboard's focus is drawn.
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), buttons[2]);
    QTest::keyClick(buttons[2], Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), buttons[3]);
    QVERIFY(buttons[3]->grab().toImage() != selectedSettings);
}

void ShellTest::colorSchemeAppliesToTheWholePopoverAtOnce() {
    StoreFixture f;
    auto* content = new ContentView(1, AppSettings::shared());
    Popover popover(content);
    popover.show();
    QVERIFY(!CustomStyles::isDark(popover.palette()));
    auto* tabs = qobject_cast<MultiProjectView*>(content->sectionView());
    tabs->tabView()->setCurrentIndex(2);
    QTRY_VERIFY(tabs->showingNewProjectSheet());
    NewProjectView* sheet = tabs->newProjectSheet();

    AppSettings::shared().setColorScheme(ColorSchemeOption::dark);
    QVERIFY(CustomStyles::isDark(popover.palette()));
    QVERIFY(CustomStyles::isDark(content->palette()));
    ProjectView* screen = tabs->projectViews().first();
    QVERIFY(CustomStyles::isDark(screen->palette()));
    QVERIFY(CustomStyles::isDark(sheet->palette()));
    QVERIFY(CustomStyles::isDark(sheet->nameField()->palette()));

    AppSettings::shared().setColorScheme(ColorSchemeOption::light);
    QVERIFY(!CustomStyles::isDark(screen->palette()));
    QVERIFY(!CustomStyles::isDark(sheet->palette()));
}

void ShellTest::popoverPlacement_data() {
    QTest::addColumn<QRect>("anchor");
    QTest::addColumn<QPoint>("position");
    const QRect screen(0, 0, 1280, 800);
    Q_UNUSED(screen);
    // Top panel: below the icon, centred on it.
    QTest::newRow("below") << QRect(600, 0, 24, 24) << QPoint(612 - 185, 28);
    // Near the right edge: kept inside the screen.
    QTest::newRow("right edge") << QRect(1250, 0, 24, 24) << QPoint(1280 - 370, 28);
    QTest::newRow("left edge") << QRect(2, 0, 24, 24) << QPoint(0, 28);
    // Bottom panel: above the icon.
    QTest::newRow("above") << QRect(600, 776, 24, 24) << QPoint(612 - 185, 776 - 4 - 650);
}

void ShellTest::popoverPlacement() {
    QFETCH(QRect, anchor);
    QFETCH(QPoint, position);
    const QRect screen(0, 0, 1280, 800);
    QCOMPARE(Popover::placement(anchor, screen, screen), position);
    // A panel's strut keeps the popover off it.
    const QRect available(0, 24, 1280, 776);
    if (anchor.top() == 0) {
        QCOMPARE(Popover::placement(anchor, screen, available).y(), 28);
    }
}

void ShellTest::popoverKeepsItselfWhileItsSheetIsOpen() {
    StoreFixture f;
    auto* content = new ContentView(1, AppSettings::shared());
    Popover popover(content);
    QCOMPARE(popover.size(), QSize(370, 650));
    QCOMPARE(popover.windowFlags() & Qt::Tool, Qt::Tool);
    QVERIFY(popover.windowFlags() & Qt::FramelessWindowHint);
    popover.showRelativeTo(QRect(600, 0, 24, 24));
    QVERIFY(popover.isShown());
    QVERIFY(!popover.hasOpenChildWindow());
    // Keyboard focus goes to the task field when it opens.
    auto* tabs = qobject_cast<MultiProjectView*>(content->sectionView());
    QCOMPARE(popover.focusWidget(), tabs->projectViews().first()->taskField());

    tabs->projectViews().first()->showProjectSettings();
    QVERIFY(popover.hasOpenChildWindow());
    tabs->projectViews().first()->projectSettingsSheet()->reject();
    QTRY_VERIFY(!popover.hasOpenChildWindow());
    popover.close();
    QVERIFY(!popover.isShown());
}

void ShellTest::sheetsHideAndComeBackWithThePopover() {
    OpenPopover open;
    Popover& popover = open.popover;
    ProjectView* screen = open.firstScreen();
    screen->showProjectSettings();
    ProjectSettingsView* sheet = screen->projectSettingsSheet();
    sheet->nameField()->setText("Umbenannt");
    // An alert over the sheet: both belong to the popover.
    MessageBox::confirm(sheet, "Frage", "Text", "OK", [] {});
    QMessageBox* alert = sheet->findChild<QMessageBox*>();
    QVERIFY(alert && alert->isVisible());

    popover.close();
    QVERIFY(!popover.isVisible());
    QVERIFY(!sheet->isVisible());
    QVERIFY(!alert->isVisible());
    QVERIFY(!popover.hasOpenChildWindow());

    popover.showRelativeTo(QRect(600, 0, 24, 24));
    QTRY_VERIFY(sheet->isVisible());
    QVERIFY(alert->isVisible());
    QCOMPARE(sheet->nameField()->text(), QString("Umbenannt"));
    QVERIFY(popover.hasOpenChildWindow());
    // Still window-modal over the popover, nothing decided meanwhile.
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    QCOMPARE(open.fixture.store->projects().at(0).name, QString("Standardprojekt"));
    alert->reject();
    sheet->reject();
    QTRY_VERIFY(!popover.hasOpenChildWindow());
}

void ShellTest::typingGoesOnWhereItStoodWhenTheSheetComesBack() {
    OpenPopover open;
    auto* tabs = qobject_cast<MultiProjectView*>(open.content->sectionView());
    tabs->tabView()->setCurrentIndex(2);
    QTRY_VERIFY(tabs->showingNewProjectSheet());
    QLineEdit* name = tabs->newProjectSheet()->nameField();
    name->setFocus();
    QTest::keyClicks(name, "Web");
    QCOMPARE(name->cursorPosition(), 3);

    open.popover.close();
    QVERIFY(!name->isVisible());
    open.popover.showRelativeTo(QRect(600, 0, 24, 24));
    QTRY_VERIFY(name->isVisible());
    QVERIFY(!name->hasSelectedText());
    QTest::keyClicks(name, "seite");
    QCOMPARE(name->text(), QString("Webseite"));
}

void ShellTest::escapeHidesThePopoverWithoutSheet() {
    OpenPopover open;
    Popover& popover = open.popover;
    ProjectView* screen = open.firstScreen();
    // From the task field, where the focus is when it opens.
    QTest::keyClick(screen->taskField(), Qt::Key_Escape);
    QVERIFY(!popover.isVisible());

    // With a sheet open, Escape is the sheet's: it closes, the popover stays
    // while the focus comes back to it (the window manager's part here).
    popover.showRelativeTo(QRect(600, 0, 24, 24));
    screen->showProjectSettings();
    screen->projectSettingsSheet()->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), screen->projectSettingsSheet()->windowHandle());
    QTest::keyClick(screen->projectSettingsSheet()->nameField(), Qt::Key_Escape);
    QTRY_VERIFY(!screen->projectSettingsSheet());
    QTest::qWait(50);
    popover.activateWindow();
    QTest::qWait(300);
    QVERIFY(popover.isVisible());

    // The ordinary window of a desktop without tray does not hide.
    popover.becomeStandaloneWindow();
    popover.showRelativeTo(QRect());
    QTest::keyClick(screen->taskField(), Qt::Key_Escape);
    QVERIFY(popover.isVisible());
}

void ShellTest::cardViewPadsAndDrawsNothing() {
    auto* inner = new QLabel("Inhalt");
    CardView card(inner, 12, 8);
    card.resize(200, 100);
    card.show();
    QCOMPARE(inner->geometry(), QRect(12, 12, 176, 76));
    QCOMPARE(card.cornerRadius(), 8);
    QVERIFY(!card.autoFillBackground());
}

QTEST_MAIN(ShellTest)
#include "test_shell.moc"
