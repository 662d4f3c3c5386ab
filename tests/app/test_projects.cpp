#include "AppTestSupport.h"

#include "app/MultiProjectView.h"
#include "app/NewProjectView.h"
#include "app/ProjectEntriesCard.h"
#include "app/ProjectEntryRowView.h"
#include "app/ProjectSettingsView.h"
#include "app/ProjectView.h"
#include "app/RunningTimerCard.h"
#include "platform/Formatting.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

class ProjectsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Formatting::setTimeZone("Europe/Berlin"); }
    void cleanup() { MessageBox::setNextAnswer(MessageBox::Answer::none); }

    // Project tabs.
    void tabTagsFollowTheStore();
    void plusReturnsToTheLastTabThenOpensTheSheet();
    void plusOnAFreshSectionReturnsToTheFirstTab();
    void resetAllLeavesStandardprojekt();
    void renameFollowsInTabAndHeader();

    // New-project sheet.
    void newProjectTrimsAndReadsTheRate_data();
    void newProjectTrimsAndReadsTheRate();
    void newProjectBlankNameKeepsErstellenDisabled();
    void newProjectClosesLaterAndSurvivesEarlyClose();

    // Task input and running timers.
    void startIsDisabledForBlanksAndThePlaceholder();
    void startStoresTheNameAsTypedAndClearsLater();
    void elapsedFiguresOfPausedAndRunningTimers();
    void timersOfOtherProjectsAreNotShown();
    void focusedFieldKeepsTextAndCursorAcrossTicks();

    // Entry list.
    void entriesNewestFirstAndStable();
    void entryCountAndEarnings();
    void listIsRebuiltOnlyWhenIdsChange();
    void placeholderScreen();

    // Project settings sheet.
    void settingsOpensWithNameAndRate();
    void settingsUntouchedRateKeepsTheStoredValue();
    void settingsSaveRules_data();
    void settingsSaveRules();
    void settingsDeleteRulesAndIndexMoves();
    void settingsClosedDuringDeleteAlert();
};

namespace {

ProjectView* shownProjectView(MultiProjectView& view) {
    return qobject_cast<ProjectView*>(view.tabView()->currentWidget());
}

} // namespace

void ProjectsTest::tabTagsFollowTheStore() {
    StoreFixture f;
    f.store->addProject("Zweites", std::nullopt);
    MultiProjectView view(*f.store);
    view.show();
    QTabWidget* tabs = view.tabView();
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(0), QString("Standardprojekt"));
    QCOMPARE(tabs->tabText(1), QString("Zweites"));
    QCOMPARE(tabs->tabText(2), QString("Auto-Tracking"));
    QCOMPARE(tabs->tabText(3), QString("+"));
    // addProject selected the new one.
    QCOMPARE(tabs->currentIndex(), 1);

    // A click on "Auto-Tracking" writes its tag n into the store.
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(f.store->selectedProjectIndex(), 2);
    QCOMPARE(view.lastSelectedIndex(), 2);

    // A store operation moves the tab view with it.
    f.store->setSelectedProjectIndex(0);
    QCOMPARE(tabs->currentIndex(), 0);
    f.store->addProject("Drittes", 10);
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(qobject_cast<ProjectView*>(tabs->widget(2))->projectIndex(), 2);
}

void ProjectsTest::plusReturnsToTheLastTabThenOpensTheSheet() {
    StoreFixture f;
    f.store->addProject("Zweites", std::nullopt);
    MultiProjectView view(*f.store);
    view.show();
    QTabWidget* tabs = view.tabView();
    tabs->setCurrentIndex(2); // "Auto-Tracking"
    QCOMPARE(view.lastSelectedIndex(), 2);

    tabs->setCurrentIndex(3); // "+"
    QCOMPARE(f.store->selectedProjectIndex(), 3);
    QVERIFY(!view.showingNewProjectSheet());
    // Next turn: back to "Auto-Tracking"; 0.3 s later the sheet.
    QTRY_COMPARE(f.store->selectedProjectIndex(), 2);
    QCOMPARE(tabs->currentIndex(), 2);
    QVERIFY(!view.showingNewProjectSheet());
    QTRY_VERIFY(view.showingNewProjectSheet());
    QCOMPARE(view.lastSelectedIndex(), 2);
    QCOMPARE(view.newProjectSheet()->windowModality(), Qt::WindowModal);
    QVERIFY(view.newProjectSheet()->nameField()->text().isEmpty());
}

void ProjectsTest::plusOnAFreshSectionReturnsToTheFirstTab() {
    StoreFixture f;
    f.store->addProject("Zweites", std::nullopt);
    QCOMPARE(f.store->selectedProjectIndex(), 1);
    MultiProjectView view(*f.store);
    view.show();
    QCOMPARE(view.tabView()->currentIndex(), 1);
    // The first value seen is not a change: lastSelectedIndex is still 0.
    view.tabView()->setCurrentIndex(3);
    QTRY_COMPARE(f.store->selectedProjectIndex(), 0);
    QCOMPARE(view.tabView()->currentIndex(), 0);
    QTRY_VERIFY(view.showingNewProjectSheet());
}

void ProjectsTest::resetAllLeavesStandardprojekt() {
    StoreFixture f;
    f.store->updateProject(0, "Website", 90);
    f.store->addProject("Zweites", std::nullopt);
    f.addEntry(1, "Alt", -3600, 600);
    MultiProjectView view(*f.store);
    view.show();
    f.store->startTracking("Läuft");
    QCOMPARE(f.store->activeEntries().size(), 1);

    MessageBox::setNextAnswer(MessageBox::Answer::cancel);
    view.confirmResetAll();
    QCOMPARE(MessageBox::lastTitle(), QString("Alle Daten löschen?"));
    QCOMPARE(MessageBox::lastMessage(),
             QString("Diese Aktion kann nicht rückgängig gemacht werden. Alle Projekte und "
                     "Zeiterfassungen werden gelöscht."));
    QCOMPARE(f.store->projects().size(), 2);

    MessageBox::setNextAnswer(MessageBox::Answer::destructive);
    QTest::mouseClick(view.resetButton(), Qt::LeftButton);
    QTabWidget* tabs = view.tabView();
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QString("Standardprojekt"));
    QCOMPARE(tabs->tabText(1), QString("Auto-Tracking"));
    QCOMPARE(tabs->tabText(2), QString("+"));
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(f.store->activeEntries().isEmpty());
    ProjectView* screen = shownProjectView(view);
    QVERIFY(screen->timerCards().isEmpty());
    QVERIFY(screen->emptyEntriesCard()->isVisible());
    QCOMPARE(view.resetButton()->toolTip(), QString("Alle Daten zurücksetzen"));
}

void ProjectsTest::renameFollowsInTabAndHeader() {
    StoreFixture f;
    MultiProjectView view(*f.store);
    view.show();
    f.store->updateProject(0, "Website", std::nullopt);
    QCOMPARE(view.tabView()->tabText(0), QString("Website"));
    QCOMPARE(shownProjectView(view)->headerLabel()->text(), QString("Website"));
}

void ProjectsTest::newProjectTrimsAndReadsTheRate_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<bool>("hasRate");
    QTest::addColumn<double>("storedRate");
    QTest::newRow("comma") << "  Website \n"
                           << "12,5"
                           << "Website" << true << 12.5;
    QTest::newRow("empty rate") << "Website"
                                << ""
                                << "Website" << false << 0.0;
    QTest::newRow("leading blank") << "Website"
                                   << " 50"
                                   << "Website" << false << 0.0;
    QTest::newRow("negative") << "Website"
                              << "-5"
                              << "Website" << true << -5.0;
    QTest::newRow("word") << "Website"
                          << "viel"
                          << "Website" << false << 0.0;
    QTest::newRow("two separators") << "Website"
                                    << "1.234,50"
                                    << "Website" << false << 0.0;
    QTest::newRow("exponent") << "Website"
                              << "1e2"
                              << "Website" << true << 100.0;
}

void ProjectsTest::newProjectTrimsAndReadsTheRate() {
    QFETCH(QString, name);
    QFETCH(QString, rate);
    QFETCH(QString, storedName);
    QFETCH(bool, hasRate);
    QFETCH(double, storedRate);
    StoreFixture f;
    NewProjectView sheet(*f.store);
    sheet.show();
    sheet.nameField()->setText(name);
    sheet.rateField()->setText(rate);
    QVERIFY(sheet.createButton()->isEnabled());
    QTest::mouseClick(sheet.createButton(), Qt::LeftButton);
    QTRY_COMPARE(f.store->projects().size(), 2);
    const Project& created = f.store->projects().last();
    QCOMPARE(created.name, storedName);
    QCOMPARE(created.hourlyRate.has_value(), hasRate);
    if (hasRate) {
        QCOMPARE(*created.hourlyRate, storedRate);
    }
    QCOMPARE(f.store->selectedProjectIndex(), 1);
}

void ProjectsTest::newProjectBlankNameKeepsErstellenDisabled() {
    StoreFixture f;
    NewProjectView sheet(*f.store);
    sheet.show();
    QVERIFY(!sheet.createButton()->isEnabled());
    QTest::keyClicks(sheet.nameField(), "   ");
    QVERIFY(!sheet.createButton()->isEnabled());
    sheet.createProject();
    QCOMPARE(f.store->projects().size(), 1);
    QTest::keyClicks(sheet.nameField(), "x");
    QVERIFY(sheet.createButton()->isEnabled());
}

void ProjectsTest::newProjectClosesLaterAndSurvivesEarlyClose() {
    StoreFixture f;
    MultiProjectView view(*f.store);
    view.show();
    view.tabView()->setCurrentIndex(2);
    QTRY_VERIFY(view.showingNewProjectSheet());
    NewProjectView* sheet = view.newProjectSheet();
    sheet->nameField()->setText("Website");
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    // Processing: everything disabled until the sheet closes.
    QVERIFY(!sheet->nameField()->isEnabled());
    QVERIFY(!sheet->rateField()->isEnabled());
    QVERIFY(!sheet->createButton()->isEnabled());
    QTRY_COMPARE(f.store->projects().size(), 2);
    // The new project's tab is selected at once, the sheet still open.
    QCOMPARE(view.tabView()->currentIndex(), 1);
    QCOMPARE(view.tabView()->tabText(1), QString("Website"));
    QVERIFY(view.showingNewProjectSheet());
    QTRY_VERIFY(!view.showingNewProjectSheet());

    // Closing the sheet before its deferred steps run touches nothing deleted.
    view.tabView()->setCurrentIndex(3);
    QTRY_VERIFY(view.showingNewProjectSheet());
    QPointer<NewProjectView> early = view.newProjectSheet();
    early->nameField()->setText("Kurz");
    QTest::mouseClick(early->createButton(), Qt::LeftButton);
    delete early.data();
    QTest::qWait(400);
    QCOMPARE(f.store->projects().size(), 2);
}

void ProjectsTest::startIsDisabledForBlanksAndThePlaceholder() {
    StoreFixture f;
    ProjectView screen(*f.store, 0);
    screen.show();
    QVERIFY(!screen.startButton()->isEnabled());
    QTest::keyClicks(screen.taskField(), " \t ");
    QVERIFY(!screen.startButton()->isEnabled());
    screen.start();
    QTest::qWait(10);
    QVERIFY(f.store->activeEntries().isEmpty());
    QTest::keyClicks(screen.taskField(), "a");
    QVERIFY(screen.startButton()->isEnabled());

    // On the placeholder a start would run in another project: not offered.
    ProjectView placeholder(*f.store, 5);
    placeholder.show();
    QTest::keyClicks(placeholder.taskField(), "Etwas");
    QVERIFY(!placeholder.startButton()->isEnabled());
    placeholder.start();
    QTest::qWait(10);
    QVERIFY(f.store->activeEntries().isEmpty());
    QCOMPARE(f.store->selectedProjectIndex(), 0);
}

void ProjectsTest::startStoresTheNameAsTypedAndClearsLater() {
    StoreFixture f;
    f.store->addProject("Zweites", std::nullopt);
    f.store->setSelectedProjectIndex(0);
    ProjectView screen(*f.store, 1);
    screen.show();
    screen.taskField()->setText("  Entwurf ");
    QTest::mouseClick(screen.startButton(), Qt::LeftButton);
    // The screen's project became the current one; field and button wait.
    QCOMPARE(f.store->selectedProjectIndex(), 1);
    QVERIFY(screen.isProcessing());
    QVERIFY(!screen.taskField()->isEnabled());
    QVERIFY(!screen.startButton()->isEnabled());
    QTRY_COMPARE(f.store->activeEntries().size(), 1);
    const auto state = *f.store->activeEntries().cbegin();
    QCOMPARE(state.entry.taskName, QString("  Entwurf "));
    QCOMPARE(state.projectId, f.store->projects().at(1).id);
    QCOMPARE(screen.timerCards().size(), 1);
    QCOMPARE(screen.taskField()->text(), QString("  Entwurf "));
    QTRY_VERIFY(screen.taskField()->text().isEmpty());
    QVERIFY(!screen.isProcessing());
    QVERIFY(screen.taskField()->isEnabled());
    QVERIFY(!screen.startButton()->isEnabled());
    QTest::keyClicks(screen.taskField(), "b");
    QVERIFY(screen.startButton()->isEnabled());
}

void ProjectsTest::elapsedFiguresOfPausedAndRunningTimers() {
    StoreFixture f;
    ProjectView screen(*f.store, 0);
    screen.show();
    f.store->startTracking("Pausen");
    QCOMPARE(screen.timerCards().size(), 1);
    RunningTimerCard* card = screen.timerCards().first();
    const QUuid id = card->entryId();
    QCOMPARE(card->taskLabel()->text(), QString("Pausen"));
    QCOMPARE(card->elapsedLabel()->text(), QString("0:00:00"));

    Clock::advance(4 * 60);
    f.store->pauseTracking(id);
    Clock::advance(3 * 60);
    f.store->resumeTracking(id);
    Clock::advance(3 * 60);
    screen.advanceClock();
    QCOMPARE(card->elapsedLabel()->text(), QString("0:07:00"));
    QCOMPARE(card->elapsedLabel()->foregroundRole(),
             CustomStyles::role(CustomStyles::SystemColor::primary));
    QCOMPARE(card->pauseResumeButton()->symbol(), QString("pause.fill"));

    // Paused: the figure stands still, in the secondary colour, with "play.fill".
    QTest::mouseClick(card->pauseResumeButton(), Qt::LeftButton);
    Clock::advance(90);
    screen.advanceClock();
    QCOMPARE(card->elapsedLabel()->text(), QString("0:07:00"));
    QVERIFY(card->isPaused());
    QCOMPARE(card->elapsedLabel()->foregroundRole(),
             CustomStyles::role(CustomStyles::SystemColor::secondary));
    QCOMPARE(card->pauseResumeButton()->symbol(), QString("play.fill"));
    QTest::mouseClick(card->pauseResumeButton(), Qt::LeftButton);
    QVERIFY(!card->isPaused());

    // Hours are not wrapped at 24.
    f.store->startTracking("Lang");
    QCOMPARE(screen.timerCards().size(), 2);
    Clock::advance(25 * 3600);
    screen.advanceClock();
    RunningTimerCard* longCard = screen.timerCards().last();
    QCOMPARE(longCard->elapsedLabel()->text(), QString("25:00:00"));

    // Stopping removes the card and lists the entry, pauses included.
    QTest::mouseClick(longCard->stopButton(), Qt::LeftButton);
    QCOMPARE(screen.timerCards().size(), 1);
    QCOMPARE(screen.entriesCard()->model()->rowCount(), 1);
    const ProjectEntryRowView row(f.store->projects().at(0).entries.first(), std::nullopt);
    QCOMPARE(row.durationText(Clock::now()), QString("25:00:00"));
}

void ProjectsTest::timersOfOtherProjectsAreNotShown() {
    StoreFixture f;
    f.store->addProject("Zweites", std::nullopt);
    ProjectView first(*f.store, 0);
    ProjectView second(*f.store, 1);
    first.show();
    second.show();
    f.store->setSelectedProjectIndex(0);
    f.store->startTracking("Eins");
    f.store->startTracking("Zwei");
    QCOMPARE(first.timerCards().size(), 2);
    QVERIFY(first.runningTimersSection()->isVisible());
    QVERIFY(second.timerCards().isEmpty());
    QVERIFY(!second.runningTimersSection()->isVisible());
    // Running timers are not entries.
    QVERIFY(first.emptyEntriesCard()->isVisible());
}

void ProjectsTest::focusedFieldKeepsTextAndCursorAcrossTicks() {
    StoreFixture f;
    f.addEntry(0, "Alt", -600, 300);
    MultiProjectView view(*f.store);
    view.show();
    QApplication::setActiveWindow(&view);
    ProjectView* screen = shownProjectView(view);
    f.store->startTracking("Läuft");
    QLineEdit* field = screen->taskField();
    field->setFocus();
    QTest::keyClicks(field, "Angebot schreiben");
    field->setCursorPosition(7);
    field->setSelection(2, 3);
    for (int i = 0; i < 3; ++i) {
        Clock::advance(1);
        screen->advanceClock();
        Q_EMIT f.store->tick();
        f.store->pauseTracking(f.store->activeEntries().cbegin().key());
        f.store->resumeTracking(f.store->activeEntries().cbegin().key());
    }
    QCOMPARE(screen->taskField(), field);
    QCOMPARE(field->text(), QString("Angebot schreiben"));
    QCOMPARE(field->selectionStart(), 2);
    QCOMPARE(field->selectedText(), QString("geb"));
    QVERIFY(field->hasFocus());
}

void ProjectsTest::entriesNewestFirstAndStable() {
    StoreFixture f;
    // 9:00, 11:00, 10:00 stored in that order; two at the same start.
    f.addEntry(0, "Neun", 0, 600);
    f.addEntry(0, "Elf", 7200, 600);
    f.addEntry(0, "Zehn", 3600, 600);
    f.addEntry(0, "Zehn auch", 3600, 60);
    f.addEntry(0, "Gestern", -86400, 60, 50);
    ProjectView screen(*f.store, 0);
    screen.show();
    ProjectEntriesModel* model = screen.entriesCard()->model();
    QStringList order;
    for (int row = 0; row < model->rowCount(); ++row) {
        order << model->data(model->index(row), Qt::DisplayRole).toString();
    }
    QCOMPARE(order, QStringList({"Elf", "Zehn", "Zehn auch", "Neun", "Gestern"}));
    // The stored order is not changed.
    QCOMPARE(f.store->projects().at(0).entries.first().taskName, QString("Neun"));
}

void ProjectsTest::entryCountAndEarnings() {
    StoreFixture f;
    const TimeEntry own = f.addEntry(0, "Eigener Satz", 0, 3600, 80);
    ProjectView screen(*f.store, 0);
    screen.show();
    QVERIFY(screen.entriesCard()->isVisible());
    QVERIFY(!screen.emptyEntriesCard()->isVisible());
    QCOMPARE(screen.entriesCard()->countLabel()->text(), QString("1 Einträge"));

    // Without a project rate there is no amount, not even the entry's own.
    QVERIFY(!ProjectEntryRowView(own, std::nullopt).earningsText().has_value());
    // With one, the entry's own rate wins; the rate 0 gives zero amounts.
    QCOMPARE(*ProjectEntryRowView(own, 100).earningsText(), QString("80,00\u00a0€"));
    TimeEntry plain = own;
    plain.hourlyRate.reset();
    QCOMPARE(*ProjectEntryRowView(plain, 0).earningsText(), QString("0,00\u00a0€"));
    const ProjectEntryRowView row(plain, 30);
    QCOMPARE(row.durationText(Clock::now()), QString("1:00:00"));
    QCOMPARE(row.startText(), Formatting::shortDateMediumTime(plain.startTime));

    f.addEntry(0, "Zweiter", 10, 10);
    f.addEntry(0, "Dritter", 20, 10);
    QCOMPARE(screen.entriesCard()->countLabel()->text(), QString("3 Einträge"));
}

void ProjectsTest::listIsRebuiltOnlyWhenIdsChange() {
    StoreFixture f;
    f.addEntry(0, "Eins", 0, 60);
    ProjectView screen(*f.store, 0);
    screen.show();
    ProjectEntriesModel* model = screen.entriesCard()->model();
    const int resets = model->resetCount();
    // Ticks, timers and a rename leave the rows in place.
    f.store->startTracking("Läuft");
    f.store->updateProject(0, "Neu", 20);
    Q_EMIT f.store->tick();
    screen.advanceClock();
    QCOMPARE(model->resetCount(), resets);
    QCOMPARE(model->hourlyRate(), std::optional<double>(20));
    f.addEntry(0, "Zwei", 10, 60);
    QCOMPARE(model->resetCount(), resets + 1);

    // A hidden screen does nothing until it is shown again.
    screen.hide();
    f.addEntry(0, "Drei", 20, 60);
    QCOMPARE(model->rowCount(), 2);
    screen.show();
    QCOMPARE(model->rowCount(), 3);
}

void ProjectsTest::placeholderScreen() {
    StoreFixture f;
    f.addEntry(0, "Eins", 0, 60);
    f.store->startTracking("Läuft");
    ProjectView screen(*f.store, 3);
    screen.show();
    QCOMPARE(screen.headerLabel()->text(), QString("Fehler"));
    QVERIFY(!screen.runningTimersSection()->isVisible());
    QVERIFY(screen.emptyEntriesCard()->isVisible());
    QVERIFY(screen.project().id != screen.project().id);
}

void ProjectsTest::settingsOpensWithNameAndRate() {
    StoreFixture f;
    f.store->updateProject(0, "Website", 1234.5);
    ProjectView screen(*f.store, 0);
    screen.show();
    screen.showProjectSettings();
    ProjectSettingsView* sheet = screen.projectSettingsSheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    QCOMPARE(sheet->nameField()->text(), QString("Website"));
    QCOMPARE(sheet->rateField()->text(), QString("1234,50"));
    QCOMPARE(sheet->rateField()->placeholderText(), QString("Stundensatz (€, optional)"));
    // Renaming there changes the header at once.
    sheet->nameField()->setText("Webseite");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QCOMPARE(screen.headerLabel()->text(), QString("Webseite"));
    QTRY_VERIFY(!screen.projectSettingsSheet());

    // An index that names no project leaves both fields empty; saving changes nothing.
    ProjectSettingsView none(*f.store, 7);
    QVERIFY(none.nameField()->text().isEmpty());
    QVERIFY(none.rateField()->text().isEmpty());
    QVERIFY(!none.saveButton()->isEnabled());
    none.nameField()->setText("X");
    none.saveChanges();
    QCOMPARE(f.store->projects().at(0).name, QString("Webseite"));
}

void ProjectsTest::settingsUntouchedRateKeepsTheStoredValue() {
    StoreFixture f;
    f.store->updateProject(0, "Website", 85.555);
    ProjectSettingsView sheet(*f.store, 0);
    QCOMPARE(sheet.rateField()->text(), QString("85,56"));
    sheet.nameField()->setText("Webseite");
    sheet.saveChanges();
    QCOMPARE(f.store->projects().at(0).name, QString("Webseite"));
    QCOMPARE(*f.store->projects().at(0).hourlyRate, 85.555);

    // Typing the shown text anew is an edit like any other.
    ProjectSettingsView again(*f.store, 0);
    again.rateField()->setText("85,57");
    again.saveChanges();
    QCOMPARE(*f.store->projects().at(0).hourlyRate, 85.57);
}

void ProjectsTest::settingsSaveRules_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<bool>("hasRate");
    QTest::addColumn<double>("storedRate");
    QTest::newRow("unchanged") << "Website"
                               << "85,00"
                               << "Website" << true << 85.0;
    QTest::newRow("new rate") << "Website"
                              << "85,5"
                              << "Website" << true << 85.5;
    QTest::newRow("emptied") << "Website"
                             << ""
                             << "Website" << false << 0.0;
    QTest::newRow("no number") << "Website"
                               << "teuer"
                               << "Website" << false << 0.0;
    QTest::newRow("trimmed name") << "  Neu  "
                                  << "85,00"
                                  << "Neu" << true << 85.0;
}

void ProjectsTest::settingsSaveRules() {
    QFETCH(QString, name);
    QFETCH(QString, rate);
    QFETCH(QString, storedName);
    QFETCH(bool, hasRate);
    QFETCH(double, storedRate);
    StoreFixture f;
    f.store->updateProject(0, "Website", 85);
    ProjectSettingsView sheet(*f.store, 0);
    sheet.show();
    sheet.nameField()->setText(name);
    sheet.rateField()->setText(rate);
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    const Project& saved = f.store->projects().at(0);
    QCOMPARE(saved.name, storedName);
    QCOMPARE(saved.hourlyRate.has_value(), hasRate);
    if (hasRate) {
        QCOMPARE(*saved.hourlyRate, storedRate);
    }
}

void ProjectsTest::settingsDeleteRulesAndIndexMoves() {
    StoreFixture f;
    {
        ProjectSettingsView only(*f.store, 0);
        QVERIFY(!only.deleteButton()->isEnabled());
        only.nameField()->setText("   ");
        QVERIFY(!only.saveButton()->isEnabled());
        // "Abbrechen" leaves the project as it was.
        only.nameField()->setText("Geändert");
        only.reject();
        QCOMPARE(f.store->projects().at(0).name, QString("Standardprojekt"));
    }
    f.store->addProject("B", std::nullopt);
    f.store->addProject("C", std::nullopt);
    MultiProjectView view(*f.store);
    view.show();
    QCOMPARE(view.tabView()->currentIndex(), 2);

    // Deleting the selected last project moves the selection to the new last.
    ProjectView* screen = shownProjectView(view);
    screen->showProjectSettings();
    ProjectSettingsView* sheet = screen->projectSettingsSheet();
    QVERIFY(sheet->deleteButton()->isEnabled());
    MessageBox::setNextAnswer(MessageBox::Answer::destructive);
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    QCOMPARE(MessageBox::lastTitle(), QString("Projekt löschen?"));
    QCOMPARE(f.store->projects().size(), 2);
    QCOMPARE(f.store->selectedProjectIndex(), 1);
    QCOMPARE(view.tabView()->count(), 4);
    QCOMPARE(view.tabView()->currentIndex(), 1);
    QCOMPARE(shownProjectView(view)->headerLabel()->text(), QString("B"));
    QTRY_VERIFY(view.findChildren<ProjectSettingsView*>().isEmpty());

    // Deleting an earlier project keeps the index: the tab shows the next project.
    ProjectSettingsView first(*f.store, 0, &view);
    MessageBox::setNextAnswer(MessageBox::Answer::destructive);
    QTest::mouseClick(first.deleteButton(), Qt::LeftButton);
    QCOMPARE(f.store->selectedProjectIndex(), 0);
    QCOMPARE(view.tabView()->currentIndex(), 0);
    QCOMPARE(shownProjectView(view)->headerLabel()->text(), QString("B"));

    // A cancelled alert deletes nothing.
    f.store->addProject("D", std::nullopt);
    ProjectSettingsView keep(*f.store, 0, &view);
    MessageBox::setNextAnswer(MessageBox::Answer::cancel);
    QTest::mouseClick(keep.deleteButton(), Qt::LeftButton);
    QCOMPARE(f.store->projects().size(), 2);
}

void ProjectsTest::settingsClosedDuringDeleteAlert() {
    StoreFixture f;
    f.store->addProject("B", std::nullopt);
    ProjectView screen(*f.store, 0);
    screen.show();
    screen.showProjectSettings();
    QPointer<ProjectSettingsView> sheet = screen.projectSettingsSheet();
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    QMessageBox* alert = sheet->findChild<QMessageBox*>();
    QVERIFY(alert && alert->isVisible());
    // The sheet goes away with its alert: nothing is deleted later.
    delete sheet.data();
    QTest::qWait(10);
    QCOMPARE(f.store->projects().size(), 2);
}

QTEST_MAIN(ProjectsTest)
#include "test_projects.moc"
