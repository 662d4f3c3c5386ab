#include "AppTestSupport.h"
#include "WidgetChecks.h"

#include "app/CardView.h"
#include "app/ContentView.h"
#include "app/MultiProjectView.h"
#include "app/NavigationButton.h"
#include "app/Popover.h"
#include "app/ProjectToolbar.h"
#include "app/ProjectView.h"
// CustomerView.h needs the form complete for its editView().
#include "customers/CustomerEditView.h"
#include "customers/CustomerView.h"
#include "invoicing/InvoiceView.h"
#include "platform/Console.h"
#include "platform/Formatting.h"
#include "platform/NotificationCenter.h"
#include "ui/CustomStyles.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class ToolbarTest : public QObject {
    Q_OBJECT

public Q_SLOTS:
    // Stands in for the desktop's file opener.
    void openUrl(const QUrl& url) { m_opened << url; }

private Q_SLOTS:
    void initTestCase() {
        Formatting::setTimeZone("Europe/Berlin");
        CustomStyles::installApplicationStyle(false);
        QDesktopServices::setUrlHandler("file", this, "openUrl");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }
    void init() { m_opened.clear(); }
    void cleanup() {
        MessageBox::setNextAnswer(MessageBox::Answer::none);
        FileDialog::setNextFileName({});
    }

    void buttonsFollowTheEntries();
    void exportWritesTheTimeRecordAndOpensIt();
    void exportWithoutTheWindowWritesWithoutOpening();
    void cancelledExportWritesNothing();
    void failedExportIsPrintedAndShown();
    void resetAlertAsksWithTwoButtons();
    void invoiceAndCustomerButtonsOpenTheirSheets();
    void requestReachesOnlyTheShownTabOnce();
    void requestWhileHiddenOrAfterTheScreenWentIsHarmless();

private:
    QList<QUrl> m_opened;
};

namespace {

// The popover with the time-tracking section, as the tray opens it.
struct PopoverFixture : StoreFixture {
    ContentView* content;
    Popover popover;

    PopoverFixture()
        : content(new ContentView(1, AppSettings::shared()))
        , popover(content) {}
    ~PopoverFixture() { store.reset(); }

    void show() {
        popover.showRelativeTo(QRect(600, 0, 24, 24));
        QVERIFY(QTest::qWaitForWindowExposed(&popover));
    }
    TimeTrackingStore& timeStore() { return content->timeStore(); }
    MultiProjectView* tabs() { return qobject_cast<MultiProjectView*>(content->sectionView()); }
    ProjectView* screen() { return qobject_cast<ProjectView*>(tabs()->tabView()->currentWidget()); }
    ProjectToolbar* toolbar() { return screen()->toolbar(); }
    void addEntry(int index = 0) {
        TimeEntry entry;
        entry.id = QUuid::createUuid();
        entry.taskName = QStringLiteral("Entwurf");
        entry.startTime = Clock::now().addingSeconds(-3600);
        entry.endTime = Clock::now();
        entry.projectId = timeStore().projects().at(index).id;
        timeStore().addManualEntry(entry.projectId.value(), entry);
    }
};

} // namespace

void ToolbarTest::buttonsFollowTheEntries() {
    PopoverFixture f;
    f.show();
    ProjectToolbar* bar = f.toolbar();
    const QList<NavigationButton*> buttons{bar->exportButton(), bar->invoiceButton(),
                                           bar->customersButton(), bar->resetButton()};
    const QStringList icons{"arrow.down.doc", "doc.text", "person.crop.circle", "trash"};
    const QStringList labels{"PDF Export", "Rechnung", "Kunden", "Zurücksetzen"};
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QVERIFY(isShownInWindow(buttons[i], &f.popover));
        QCOMPARE(buttons[i]->icon(), icons[i]);
        QCOMPARE(buttons[i]->label(), labels[i]);
        QCOMPARE(buttons[i]->destructive(), i == 3);
        QVERIFY(!buttons[i]->isSelected() && !buttons[i]->accent());
    }
    // The row stands centred at the foot of the popover.
    const int left = buttons.first()->mapTo(&f.popover, QPoint()).x();
    const int right = f.popover.width() - buttons.last()->mapTo(&f.popover, QPoint()).x() -
                      buttons.last()->width();
    QVERIFY(qAbs(left - right) <= 2);
    QVERIFY(buttons.first()->mapTo(&f.popover, QPoint()).y() > f.popover.height() - 80);

    const auto enabled = [&] {
        QList<bool> states;
        for (NavigationButton* button : buttons) {
            states << button->isEnabled();
        }
        return states;
    };
    QCOMPARE(enabled(), QList<bool>({false, false, true, true}));
    f.addEntry();
    QCOMPARE(enabled(), QList<bool>({true, true, true, true}));
}

void ToolbarTest::exportWritesTheTimeRecordAndOpensIt() {
    PopoverFixture f;
    f.timeStore().updateProject(0, "Website", 85);
    f.addEntry();
    f.show();
    const QString path = f.home.path("Website.pdf");
    FileDialog::setNextFileName(path);
    QTest::mouseClick(f.toolbar()->exportButton(), Qt::LeftButton);
    QCOMPARE(FileDialog::lastTitle(), QString("Website als PDF exportieren"));
    QCOMPARE(FileDialog::lastProposedName(), QString("Website.pdf"));
    QVERIFY(TestHome::readFile(path).startsWith("%PDF-"));
    QCOMPARE(m_opened, QList<QUrl>({QUrl::fromLocalFile(path)}));

    // A "/" in the name never proposes another folder.
    f.timeStore().updateProject(0, "Kunde/Projekt", 85);
    FileDialog::setNextFileName(QString());
    f.toolbar()->exportPDF();
    QCOMPARE(FileDialog::lastProposedName(), QString("Kunde-Projekt.pdf"));
}

void ToolbarTest::exportWithoutTheWindowWritesWithoutOpening() {
    PopoverFixture f;
    f.addEntry();
    f.show();
    ProjectToolbar* bar = f.toolbar();
    f.popover.hide();
    const QString path = f.home.path("frei.pdf");
    FileDialog::setNextFileName(path);
    bar->exportPDF();
    QVERIFY(TestHome::readFile(path).startsWith("%PDF-"));
    QVERIFY(m_opened.isEmpty());
}

void ToolbarTest::cancelledExportWritesNothing() {
    PopoverFixture f;
    f.addEntry();
    f.show();
    FileDialog::setNextFileName(QString());
    QTest::mouseClick(f.toolbar()->exportButton(), Qt::LeftButton);
    QVERIFY(QDir(f.home.root()).entryList({"*.pdf"}, QDir::Files).isEmpty());
    QVERIFY(m_opened.isEmpty());
}

void ToolbarTest::failedExportIsPrintedAndShown() {
    PopoverFixture f;
    f.addEntry();
    f.show();
    const QString path = f.home.path("gibt-es-nicht/Standardprojekt.pdf");
    FileDialog::setNextFileName(path);
    MessageBox::setNextAnswer(MessageBox::Answer::cancel);
    Console::Capture console;
    f.toolbar()->exportPDF();
    const QStringList lines = console.lines().filter("Fehler beim Speichern der PDF: ");
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().size() > QString("Fehler beim Speichern der PDF: ").size());
    QCOMPARE(MessageBox::lastTitle(), QString("PDF nicht gespeichert"));
    QVERIFY(MessageBox::lastMessage().contains(path));
    QVERIFY(m_opened.isEmpty());
}

void ToolbarTest::resetAlertAsksWithTwoButtons() {
    PopoverFixture f;
    f.addEntry();
    f.addEntry();
    f.show();
    ProjectToolbar* bar = f.toolbar();
    const auto answer = [&](const QString& button) {
        QTest::mouseClick(bar->resetButton(), Qt::LeftButton);
        QVERIFY(bar->showingResetConfirmation());
        auto* alert = bar->findChild<QMessageBox*>();
        QVERIFY(alert);
        QVERIFY(QTest::qWaitForWindowExposed(alert));
        QCOMPARE(alert->windowTitle(), QString("Alle Einträge löschen?"));
        QCOMPARE(alert->informativeText(),
                 QString("Diese Aktion kann nicht rückgängig gemacht werden."));
        QStringList texts;
        QPushButton* chosen = nullptr;
        for (QAbstractButton* b : alert->buttons()) {
            texts << b->text();
            if (b->text() == button) {
                chosen = qobject_cast<QPushButton*>(b);
            }
        }
        texts.sort();
        QCOMPARE(texts, QStringList({"Abbrechen", "Löschen"}));
        QCOMPARE(alert->buttonRole(chosen),
                 button == "Löschen" ? QMessageBox::DestructiveRole : QMessageBox::RejectRole);
        QTest::mouseClick(chosen, Qt::LeftButton);
        QTRY_VERIFY(!bar->showingResetConfirmation());
    };
    answer("Abbrechen");
    QCOMPARE(f.timeStore().projects().at(0).entries.size(), 2);
    // A running timer of the project is left alone.
    f.timeStore().startTracking("Läuft");
    answer("Löschen");
    QVERIFY(f.timeStore().projects().at(0).entries.isEmpty());
    QCOMPARE(f.timeStore().activeEntries().size(), 1);
    QVERIFY(!bar->exportButton()->isEnabled() && !bar->invoiceButton()->isEnabled());
    QVERIFY(f.screen()->emptyEntriesCard()->isVisible());
}

void ToolbarTest::invoiceAndCustomerButtonsOpenTheirSheets() {
    PopoverFixture f;
    f.addEntry();
    f.show();
    QTest::mouseClick(f.toolbar()->invoiceButton(), Qt::LeftButton);
    InvoiceView* sheet = f.toolbar()->invoiceSheet();
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QVERIFY(sheet->width() >= 600 && sheet->height() >= 700);
    QCOMPARE(sheet->projectIndex(), 0);
    QCOMPARE(sheet->entryStatuses().size(), 1);
    // The popover stays while its sheet is up.
    QVERIFY(f.popover.isVisible());
    QVERIFY(f.popover.hasOpenChildWindow());
    sheet->reject();
    QTRY_VERIFY(!f.toolbar()->showingInvoiceSheet());

    QTest::mouseClick(f.toolbar()->customersButton(), Qt::LeftButton);
    CustomerView* customers = f.toolbar()->customerSheet();
    QVERIFY(customers);
    QVERIFY(QTest::qWaitForWindowExposed(customers));
    QVERIFY(customers->width() >= 500 && customers->height() >= 600);
    QVERIFY(f.popover.isVisible());
}

void ToolbarTest::requestReachesOnlyTheShownTabOnce() {
    PopoverFixture f;
    f.timeStore().addProject("Zwei", std::nullopt);
    f.timeStore().addProject("Drei", std::nullopt);
    for (int i = 0; i < 3; ++i) {
        f.addEntry(i);
    }
    f.show();
    QTabWidget* tabs = f.tabs()->tabView();
    // Every tab visited several times.
    for (int round = 0; round < 3; ++round) {
        for (int i : {0, 1, 2, 1}) {
            tabs->setCurrentIndex(i);
        }
    }
    QCOMPARE(tabs->currentIndex(), 1);
    QList<ProjectToolbar*> bars;
    for (ProjectView* view : f.tabs()->projectViews()) {
        bars << view->toolbar();
        QCOMPARE(view->toolbar()->isRegisteredForCustomerManagement(), view->isVisible());
    }
    ProjectToolbar* shown = bars.at(1);
    shown->showInvoiceSheet();
    InvoiceView* sheet = shown->invoiceSheet();
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    sheet->openCustomerManagement();
    QTRY_VERIFY(!shown->showingInvoiceSheet());
    QVERIFY(!shown->showingCustomerSheet()); // 0.3 s later
    QTRY_VERIFY(shown->showingCustomerSheet());
    QTest::qWait(400);
    QCOMPARE(shown->findChildren<QDialog*>().size(), 1);
    for (ProjectToolbar* other : {bars.at(0), bars.at(2)}) {
        QVERIFY(!other->showingCustomerSheet());
    }
    QVERIFY(shown->customerSheet()->width() >= 500 && shown->customerSheet()->height() >= 600);
}

void ToolbarTest::requestWhileHiddenOrAfterTheScreenWentIsHarmless() {
    PopoverFixture f;
    f.show();
    ProjectToolbar* bar = f.toolbar();
    QVERIFY(bar->isRegisteredForCustomerManagement());
    // Another section in front: no screen is on view.
    f.content->setSelectedSection(0);
    NotificationCenter::defaultCenter().post("OpenCustomerManagement");
    f.content->setSelectedSection(1);
    bar = f.toolbar();
    QTRY_VERIFY(bar->isRegisteredForCustomerManagement());
    QTest::qWait(400);
    QVERIFY(!bar->showingCustomerSheet());

    // The screen goes during the 0.3 s step.
    NotificationCenter::defaultCenter().post("OpenCustomerManagement");
    f.content->setSelectedSection(0);
    QTest::qWait(400);
    QVERIFY(f.popover.isVisible());
}

QTEST_MAIN(ToolbarTest)
#include "test_toolbar.moc"
