#include "AppTestSupport.h"
#include "DocumentFixtures.h"
#include "PdfTools.h"
#include "WidgetChecks.h"

#include "customers/UserProfile.h"
#include "invoicing/InvoiceEntriesCard.h"
#include "invoicing/InvoiceEntryRowView.h"
#include "invoicing/InvoiceView.h"
#include "invoicing/ManualEntryCard.h"
#include "invoicing/SaveNoteView.h"
#include "platform/Console.h"
#include "platform/Formatting.h"
#include "platform/NotificationCenter.h"
#include "ui/CustomStyles.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

Customer makeCustomer(const QString& name, const QString& company,
                      const QString& firstName = QStringLiteral("Max")) {
    Customer c;
    c.id = QUuid::createUuid();
    c.firstName = firstName;
    c.name = name;
    c.company = company;
    c.address = QStringLiteral("Hafenstraße 5");
    c.postalCode = QStringLiteral("20457");
    c.city = QStringLiteral("Hamburg");
    return c;
}

// A store whose first project is "Website" at 85 €/h with `entries` entries of
// one hour each, a day apart; `customers` customers.
struct SheetFixture : StoreFixture {
    explicit SheetFixture(int entries = 3, int customers = 1, std::optional<double> rate = 85.0) {
        store->updateProject(0, QStringLiteral("Website"), rate);
        for (int i = 0; i < entries; ++i) {
            addEntry(0, QStringLiteral("Aufgabe %1").arg(i), -86400.0 * (entries - i), 3600);
        }
        QList<Customer> list;
        for (int i = 0; i < customers; ++i) {
            list << makeCustomer(QStringLiteral("Kunde%1").arg(i),
                                 QStringLiteral("Firma %1").arg(i));
        }
        store->setCustomers(list);
        store->saveCustomers();
    }
    const Project& project() const { return store->projects().at(0); }
};

// Lets the layouts settle: each level of a nested layout takes a turn.
void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

bool isShownInside(const QWidget* widget, const QWidget* window) {
    settle();
    return isShownInWindow(widget, window);
}

void scrollTo(InvoiceView& view, QWidget* widget) {
    settle();
    view.scrollArea()->ensureWidgetVisible(widget, 0, 0);
    settle();
}

void pressCreate(InvoiceView& view) {
    QPushButton* create = view.entriesCard()->createButton();
    scrollTo(view, create);
    QTest::mouseClick(create, Qt::LeftButton);
}

} // namespace

class InvoiceViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        Formatting::setTimeZone("Europe/Berlin");
        CustomStyles::installApplicationStyle(false);
    }
    void cleanup() {
        MessageBox::setNextAnswer(MessageBox::Answer::none);
        FileDialog::setNextFileName({});
        UserProfile::resetShared();
    }

    // Sheet, customer card and notes.
    void sheetShowsHeaderAndCards();
    void pickerListsSurnameAndCompany();
    void withoutCustomersOffersTheCustomerList();
    void savedNotesMenuChoosesAndDeletes();
    void namingSheetSavesAsTypedAndOpensEmpty();

    // Entries, totals and creation.
    void createEnabling_data();
    void createEnabling();
    void totals_data();
    void totals();
    void openEntryCountsUpToNow();
    void rowsShowInvoicedTickedAndPlain();
    void rebuildKeepsTicks();
    void selectAllAndDeselectAll();
    void trashDeletesAtOnce();
    void createMarksThenOffersThePanelThenArchives();
    void cancelledPanelKeepsMarksAndArchive();
    void proposedFileNameIsSafe();
    void failedWriteIsPrintedAndShown();
    void placeholderChangesNothing();

    // Manual entries.
    void manualEntryJoinsTheListUnticked();
    void manualRateTexts_data();
    void manualRateTexts();
    void manualDateKeepsTheTimeOfDay();
};

void InvoiceViewTest::sheetShowsHeaderAndCards() {
    SheetFixture f;
    InvoiceView view(*f.store, 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.width() >= 600 && view.height() >= 700);
    QCOMPARE(view.titleLabel()->text(), QString("Rechnung erstellen: Website"));
    QVERIFY(isShownInside(view.titleLabel(), &view));
    QVERIFY(isShownInside(view.closeButton(), &view));
    QVERIFY(isShownInside(view.customerPicker(), &view));
    QVERIFY(isShownInside(view.invoiceNumberField(), &view));
    QVERIFY(view.invoiceNumberField()->maximumWidth() <= 200);
    QVERIFY(isShownInside(view.notesEditor(), &view));
    QCOMPARE(view.notesEditor()->parentWidget()->height(), 80);
    // The entries card further down is reached by scrolling.
    QListView* list = view.entriesCard()->listView();
    scrollTo(view, list);
    QVERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), 3);
    // The last row (without the spacing below it) lies within the list.
    const QRect lastRow = list->visualRect(list->model()->index(2, 0)).adjusted(0, 0, 0, -4);
    QVERIFY(!lastRow.isEmpty() && list->viewport()->rect().contains(lastRow));

    QTest::mouseClick(view.closeButton(), Qt::LeftButton);
    QVERIFY(!view.isVisible());
}

void InvoiceViewTest::pickerListsSurnameAndCompany() {
    SheetFixture f(1, 0);
    f.store->setCustomers({makeCustomer("Muster", "Nordlicht GmbH"), makeCustomer("Muster", "")});
    InvoiceView view(*f.store, 0);
    view.show();
    QComboBox* picker = view.customerPicker();
    QCOMPARE(picker->count(), 3);
    QCOMPARE(picker->itemText(0), QString("Bitte auswählen"));
    QCOMPARE(picker->itemText(1), QString("Muster - Nordlicht GmbH"));
    QCOMPARE(picker->itemText(2), QString("Muster"));
    QVERIFY(!view.selectedCustomerId());
    QVERIFY(!view.customerBox()->isVisible());

    picker->setCurrentIndex(1);
    QCOMPARE(view.selectedCustomerId(), std::optional(f.store->customers().at(0).id));
    QTRY_VERIFY(isShownInside(view.customerBox(), &view));
    QCOMPARE(view.customerAddressLabel()->text(), f.store->customers().at(0).formattedAddress());

    picker->setCurrentIndex(0);
    QVERIFY(!view.selectedCustomerId());
    QVERIFY(!view.customerBox()->isVisible());
}

void InvoiceViewTest::withoutCustomersOffersTheCustomerList() {
    SheetFixture f(1, 0);
    QWidget host;
    host.show();
    auto* view = new InvoiceView(*f.store, 0, &host);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->open();
    QVERIFY(isShownInside(view->noCustomersLabel(), view));
    QCOMPARE(view->noCustomersLabel()->text(),
             QString("Keine Kunden vorhanden. Bitte zuerst Kunden anlegen."));
    QVERIFY(isShownInside(view->openCustomersButton(), view));
    QVERIFY(!view->customerPicker()->isVisible());
    QVERIFY(!view->invoiceNumberField()->isVisible());

    // The sheet is gone before the request goes out.
    QPointer<InvoiceView> guard(view);
    int posts = 0;
    bool shownAtPost = true;
    const auto connection = connect(&NotificationCenter::defaultCenter(),
                                    &NotificationCenter::posted, this, [&](const QString& name) {
                                        if (name == "OpenCustomerManagement") {
                                            ++posts;
                                            shownAtPost = guard && guard->isVisible();
                                        }
                                    });
    QTest::mouseClick(view->openCustomersButton(), Qt::LeftButton);
    disconnect(connection);
    QCOMPARE(posts, 1);
    QVERIFY(!shownAtPost);
    QTRY_VERIFY(guard.isNull());
}

void InvoiceViewTest::savedNotesMenuChoosesAndDeletes() {
    SheetFixture f;
    InvoiceView view(*f.store, 0);
    view.show();
    QVERIFY(!view.savedNotesButton()->isVisible());

    f.store->addSavedNote("Zahlung", "Zahlbar in 14 Tagen.");
    f.store->addSavedNote("A & B", "Zweiter Text");
    QVERIFY(isShownInside(view.savedNotesButton(), &view));
    const QList<QAction*> items = view.savedNotesMenu()->actions();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0]->text(), QString("Zahlung"));
    QCOMPARE(items[1]->text(), QString("A && B"));
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3], view.deleteNoteAction());
    QVERIFY(!view.deleteNoteAction()->isEnabled());

    view.notesEditor()->setPlainText("Alter Text");
    items[0]->trigger();
    QCOMPARE(view.additionalNotes(), QString("Zahlbar in 14 Tagen."));
    QVERIFY(view.deleteNoteAction()->isEnabled());
    // Editing the text keeps the choice: deleting still deletes that note.
    view.notesEditor()->setPlainText("Geändert");
    view.deleteNoteAction()->trigger();
    QCOMPARE(f.store->savedNotes().size(), 1);
    QCOMPARE(f.store->savedNotes().at(0).name, QString("A & B"));
    QCOMPARE(view.additionalNotes(), QString("Geändert"));
    QVERIFY(!view.selectedNoteId());
    QVERIFY(!view.deleteNoteAction()->isEnabled());
}

void InvoiceViewTest::namingSheetSavesAsTypedAndOpensEmpty() {
    SheetFixture f;
    InvoiceView view(*f.store, 0);
    view.show();
    QToolButton* save = view.saveNoteButton();
    view.notesEditor()->setPlainText(" \n  ");
    QVERIFY(!save->isEnabled());
    const QString notes = "  Bitte überweisen.\n";
    view.notesEditor()->setPlainText(notes);
    QVERIFY(save->isEnabled());

    QTest::mouseClick(save, Qt::LeftButton);
    SaveNoteView* sheet = view.saveNoteSheet();
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QCOMPARE(sheet->size(), QSize(400, 150));
    QVERIFY(isShownInside(sheet->nameField(), sheet));
    QVERIFY(sheet->nameField()->text().isEmpty());
    QVERIFY(sheet->nameField()->hasFocus());
    QTest::keyClicks(sheet->nameField(), "   ");
    QVERIFY(!sheet->saveButton()->isEnabled());
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    QVERIFY(f.store->savedNotes().isEmpty());

    // Escape cancels and keeps what was typed; reopening starts empty.
    QTest::keyClicks(sheet->nameField(), "x");
    QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
    QTRY_VERIFY(!view.showingSaveNoteSheet());
    QCOMPARE(view.noteNameToSave(), QString("   x"));
    QTest::mouseClick(save, Qt::LeftButton);
    sheet = view.saveNoteSheet();
    QVERIFY(sheet && sheet->nameField()->text().isEmpty());

    QTest::keyClicks(sheet->nameField(), " Zahlung ");
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    QTRY_VERIFY(!view.showingSaveNoteSheet());
    QCOMPARE(f.store->savedNotes().size(), 1);
    QCOMPARE(f.store->savedNotes().at(0).name, QString(" Zahlung "));
    QCOMPARE(f.store->savedNotes().at(0).content, notes);
    QVERIFY(view.savedNotesButton()->isVisible());
}

void InvoiceViewTest::createEnabling_data() {
    QTest::addColumn<int>("customers");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<QString>("choice"); // "none", "first", "first-then-none", "unknown"
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing ticked") << 1 << 0 << "first" << false;
    QTest::newRow("nothing ticked, no customers") << 0 << 0 << "none" << false;
    QTest::newRow("customers, none chosen") << 1 << 2 << "none" << false;
    QTest::newRow("customer chosen") << 1 << 1 << "first" << true;
    QTest::newRow("chosen, then Bitte auswählen") << 2 << 1 << "first-then-none" << false;
    QTest::newRow("no customers at all") << 0 << 1 << "none" << true;
    QTest::newRow("an id that names no customer") << 1 << 1 << "unknown" << true;
}

void InvoiceViewTest::createEnabling() {
    QFETCH(int, customers);
    QFETCH(int, ticked);
    QFETCH(QString, choice);
    QFETCH(bool, enabled);
    SheetFixture f(3, customers);
    InvoiceView view(*f.store, 0);
    view.show();
    view.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    for (int i = 0; i < ticked; ++i) {
        view.toggleEntry(f.project().entries.at(i).id, true);
    }
    if (choice.startsWith("first")) {
        view.customerPicker()->setCurrentIndex(1);
    }
    if (choice == "first-then-none") {
        view.customerPicker()->setCurrentIndex(0);
    }
    if (choice == "unknown") {
        view.setSelectedCustomerId(QUuid::createUuid());
    }
    QCOMPARE(view.entriesCard()->countLabel()->text(),
             QString("Ausgewählte Einträge: %1").arg(ticked));
    QCOMPARE(view.entriesCard()->createButton()->isEnabled(), enabled);

    // Ctrl+Return does what the button would.
    FileDialog::setNextFileName(QString());
    QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.store->archivedInvoices().size(), enabled ? 1 : 0);
}

void InvoiceViewTest::totals_data() {
    QTest::addColumn<QVariant>("projectRate");
    QTest::addColumn<QList<double>>("ownRates"); // 0: none
    QTest::addColumn<QList<double>>("seconds");
    QTest::addColumn<QStringList>("rowAmounts");
    QTest::addColumn<QString>("footer");
    auto none = QVariant();
    QTest::newRow("own rate first") << QVariant(50.0) << QList<double>{100} << QList<double>{5400}
                                    << QStringList{"150,00 €"} << "150.00 €";
    QTest::newRow("project rate") << QVariant(85.0) << QList<double>{0, 0}
                                  << QList<double>{3600, 1800} << QStringList{"85,00 €", "42,50 €"}
                                  << "127.50 €";
    // Each row is rounded to the cent and the total adds the rounded rows.
    QTest::newRow("rows of a third")
        << QVariant(50.0) << QList<double>{0, 0, 0} << QList<double>{1200, 1200, 1200}
        << QStringList{"16,67 €", "16,67 €", "16,67 €"} << "50.01 €";
    QTest::newRow("no grouping in the footer")
        << QVariant(100.0) << QList<double>{0} << QList<double>{44442} << QStringList{"1.234,50 €"}
        << "1234.50 €";
    QTest::newRow("no project rate")
        << none << QList<double>{100} << QList<double>{5400} << QStringList{} << QString();
}

void InvoiceViewTest::totals() {
    QFETCH(QVariant, projectRate);
    QFETCH(QList<double>, ownRates);
    QFETCH(QList<double>, seconds);
    QFETCH(QStringList, rowAmounts);
    QFETCH(QString, footer);
    SheetFixture f(0, 0,
                   projectRate.isValid() ? std::optional(projectRate.toDouble()) : std::nullopt);
    for (qsizetype i = 0; i < seconds.size(); ++i) {
        f.addEntry(0, "Zeile", -86400.0 + double(i) * 3600, seconds[i],
                   ownRates[i] > 0 ? std::optional(ownRates[i]) : std::nullopt);
    }
    InvoiceView view(*f.store, 0);
    view.show();
    view.selectAll();
    InvoiceEntriesCard* card = view.entriesCard();
    const bool hasRate = projectRate.isValid();
    scrollTo(view, card->totalTimeLabel());
    QCOMPARE(card->amountHeading()->isVisible(), hasRate);
    QCOMPARE(card->totalAmountLabel()->isVisible(), hasRate);
    for (qsizetype i = 0; i < view.entryStatuses().size(); ++i) {
        const InvoiceEntryRowView row(view.entryStatuses().at(i), f.project().hourlyRate);
        // de_DE currency with its no-break space.
        const QString expected = hasRate ? QString(rowAmounts[i]).replace(' ', QChar(0xa0)) : "";
        QCOMPARE(row.amountText().value_or(QString()), expected);
    }
    if (hasRate) {
        QCOMPARE(card->totalAmountLabel()->text(), footer);
        QVERIFY(isShownInside(card->totalAmountLabel(), &view));
    }
    double total = 0;
    for (double s : seconds) {
        total += s;
    }
    QCOMPARE(view.totalTime(), total);
    QCOMPARE(card->totalTimeLabel()->text(),
             "Gesamtzeit: " + *Formatting::durationInUnits(total, Formatting::Units::HoursMinutes,
                                                           Formatting::UnitsStyle::Abbreviated,
                                                           false));
    view.deselectAll();
    QCOMPARE(view.totalTime(), 0.0);
    QCOMPARE(view.totalAmount(), 0.0);
    if (hasRate) {
        QCOMPARE(card->totalAmountLabel()->text(), QString("0.00 €"));
    }
}

void InvoiceViewTest::openEntryCountsUpToNow() {
    SheetFixture f(0, 0, 60.0);
    TimeEntry open;
    open.id = QUuid::createUuid();
    open.taskName = "Läuft";
    open.startTime = Clock::now().addingSeconds(-1800);
    open.projectId = f.project().id;
    f.store->addManualEntry(f.project().id, open);
    InvoiceView view(*f.store, 0);
    view.show();
    view.selectAll();
    QCOMPARE(view.totalTime(), 1800.0);
    QCOMPARE(view.totalAmount(), 30.0);
    Clock::advance(1800);
    Q_EMIT f.store->tick();
    QCOMPARE(view.totalTime(), 3600.0);
    QCOMPARE(view.entriesCard()->totalAmountLabel()->text(), QString("60.00 €"));
}

void InvoiceViewTest::rowsShowInvoicedTickedAndPlain() {
    SheetFixture f(3, 1);
    f.store->markEntriesInvoiced(f.project().id, {f.project().entries.at(0).id});
    InvoiceView view(*f.store, 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.entryStatuses().size(), 3);
    QVERIFY(view.entryStatuses().at(0).isInvoiced);
    view.toggleEntry(f.project().entries.at(1).id, true);
    QListView* list = view.entriesCard()->listView();
    scrollTo(view, list);

    // The row backgrounds, sampled between the checkbox and the date.
    const QImage image = list->viewport()->grab().toImage();
    const auto sample = [&](int row) {
        const QRect box = view.entriesCard()->checkboxRect(row);
        return QColor(image.pixel(box.right() + 6, box.center().y()));
    };
    const QColor invoiced = sample(0);
    const QColor ticked = sample(1);
    const QColor plain = sample(2);
    QVERIFY2(invoiced.green() > invoiced.red() + 8 && invoiced.green() > invoiced.blue() + 8,
             qPrintable(invoiced.name()));
    QVERIFY2(ticked.blue() > ticked.red() + 8, qPrintable(ticked.name()));
    QVERIFY2(qAbs(plain.red() - plain.blue()) < 8, qPrintable(plain.name()));

    // An invoiced entry can be ticked and billed again.
    view.toggleEntry(f.project().entries.at(0).id, true);
    QCOMPARE(view.selectedEntries().size(), 2);
}

void InvoiceViewTest::rebuildKeepsTicks() {
    SheetFixture f(3, 0);
    InvoiceView view(*f.store, 0);
    view.show();
    const QUuid first = f.project().entries.at(0).id;
    const QUuid second = f.project().entries.at(1).id;
    // A click on a row's checkbox ticks it.
    QListView* list = view.entriesCard()->listView();
    scrollTo(view, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      view.entriesCard()->checkboxRect(0).center());
    QVERIFY(view.entryStatuses().at(0).isSelected);
    view.toggleEntry(second, true);

    f.store->deleteEntry(f.project().id, second);
    f.addEntry(0, "Neu", 0, 600);
    view.initializeEntryStatuses();
    QCOMPARE(view.entryStatuses().size(), 3);
    QCOMPARE(view.entryStatuses().at(0).id, first);
    QVERIFY(view.entryStatuses().at(0).isSelected);
    QVERIFY(!view.entryStatuses().at(1).isSelected);
    QCOMPARE(view.entryStatuses().at(2).entry.taskName, QString("Neu"));
    QVERIFY(!view.entryStatuses().at(2).isSelected);
}

void InvoiceViewTest::selectAllAndDeselectAll() {
    SheetFixture f(4, 1);
    f.store->markEntriesInvoiced(f.project().id, {f.project().entries.at(2).id});
    InvoiceView view(*f.store, 0);
    view.show();
    scrollTo(view, view.entriesCard()->selectAllButton());
    QTest::mouseClick(view.entriesCard()->selectAllButton(), Qt::LeftButton);
    QCOMPARE(view.selectedEntries().size(), 4);
    QCOMPARE(view.entriesCard()->countLabel()->text(), QString("Ausgewählte Einträge: 4"));
    QTest::mouseClick(view.entriesCard()->deselectAllButton(), Qt::LeftButton);
    QVERIFY(view.selectedEntries().isEmpty());
    QCOMPARE(view.entriesCard()->countLabel()->text(), QString("Ausgewählte Einträge: 0"));
}

void InvoiceViewTest::trashDeletesAtOnce() {
    SheetFixture f(3, 0);
    InvoiceView view(*f.store, 0);
    view.show();
    view.selectAll();
    const QUuid middle = f.project().entries.at(1).id;
    MessageBox::setNextAnswer(MessageBox::Answer::none);
    const QString titleBefore = MessageBox::lastTitle();
    QListView* list = view.entriesCard()->listView();
    scrollTo(view, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      view.entriesCard()->trashRect(1).center());
    QCOMPARE(f.project().entries.size(), 2);
    QVERIFY(std::none_of(f.project().entries.cbegin(), f.project().entries.cend(),
                         [&](const TimeEntry& e) { return e.id == middle; }));
    QCOMPARE(view.entryStatuses().size(), 2);
    QCOMPARE(MessageBox::lastTitle(), titleBefore);
    QCOMPARE(view.totalTime(), 7200.0);
    QCOMPARE(view.entriesCard()->countLabel()->text(), QString("Ausgewählte Einträge: 2"));
    QCOMPARE(list->height(), 2 * list->visualRect(list->model()->index(0, 0)).height() - 4);
}

void InvoiceViewTest::createMarksThenOffersThePanelThenArchives() {
    SheetFixture f(3, 1);
    Fixtures::fillProfile(UserProfile::shared());
    InvoiceView view(*f.store, 0);
    view.show();
    view.customerPicker()->setCurrentIndex(1);
    view.invoiceNumberField()->setText("2026-001");
    view.notesEditor()->setPlainText("Danke.");
    view.toggleEntry(f.project().entries.at(0).id, true);
    view.toggleEntry(f.project().entries.at(2).id, true);

    // What the store held at each of its changes, and whether the panel was up.
    QStringList steps;
    FileDialog::setNextFileName(QString()); // a panel that came before, cancelled
    FileDialog::getSaveFileName(nullptr, "vorher", "vorher.pdf", {}, {});
    connect(f.store.get(), &TimeTrackingStore::changed, &view, [&] {
        steps << QString("%1 marked, %2 archived, panel %3")
                     .arg(std::count_if(f.project().entries.cbegin(), f.project().entries.cend(),
                                        [](const TimeEntry& e) { return e.isInvoiced; }))
                     .arg(f.store->archivedInvoices().size())
                     .arg(FileDialog::lastTitle() == "vorher" ? "not yet" : "offered");
    });
    const QString path = f.home.path("Rechnung.pdf");
    FileDialog::setNextFileName(path);
    Console::Capture console;
    pressCreate(view);
    QCOMPARE(steps, QStringList({"2 marked, 0 archived, panel not yet",
                                 "2 marked, 1 archived, panel offered"}));
    QCOMPARE(FileDialog::lastTitle(), QString("Rechnung als PDF exportieren"));
    // The document is made once the panel is answered, after the archive.
    QVERIFY(!QFile::exists(path));
    QTRY_VERIFY(QFile::exists(path));
    QVERIFY(console.contains(
        "Generiere Rechnung mit UpdatedInvoiceTemplate für Projekt: Website, Kunde: Kunde0"));

    const ArchivedInvoice& archived = f.store->archivedInvoices().at(0);
    QCOMPARE(archived.invoiceNumber, QString("2026-001"));
    QCOMPARE(archived.customerName, std::optional<QString>("Kunde0"));
    QCOMPARE(archived.entryIDs,
             QList<QUuid>({f.project().entries.at(0).id, f.project().entries.at(2).id}));
    // The rows show as invoiced and stay ticked; the sheet stays as it was.
    QVERIFY(view.entryStatuses().at(0).isInvoiced && view.entryStatuses().at(0).isSelected);
    QVERIFY(!view.entryStatuses().at(1).isInvoiced);
    QVERIFY(view.isVisible());
    QCOMPARE(view.invoiceNumber(), QString("2026-001"));

    const PdfFile pdf(TestHome::readFile(path));
    const QString text = pdf.text(false);
    QVERIFY(text.contains("Rechnungsnummer: 2026-001"));
    QVERIFY(text.contains("Aufgabe 0") && text.contains("Aufgabe 2") &&
            !text.contains("Aufgabe 1"));
    QVERIFY(text.contains("Danke."));
    QVERIFY(text.contains("170,00"));
}

void InvoiceViewTest::cancelledPanelKeepsMarksAndArchive() {
    SheetFixture f(2, 0);
    InvoiceView view(*f.store, 0);
    view.show();
    view.selectAll();
    FileDialog::setNextFileName(QString());
    Console::Capture console;
    pressCreate(view);
    QTest::qWait(20);
    QVERIFY(std::all_of(f.project().entries.cbegin(), f.project().entries.cend(),
                        [](const TimeEntry& e) { return e.isInvoiced; }));
    QCOMPARE(f.store->archivedInvoices().size(), 1);
    QVERIFY(!f.store->archivedInvoices().at(0).customerName);
    QVERIFY(!console.contains("Generiere Rechnung"));
    QVERIFY(QDir(f.home.path(QString())).entryList({"*.pdf"}).isEmpty());

    // Creating again bills the same entries again and archives a second record.
    FileDialog::setNextFileName(QString());
    pressCreate(view);
    QCOMPARE(f.store->archivedInvoices().size(), 2);
}

void InvoiceViewTest::proposedFileNameIsSafe() {
    SheetFixture f(1, 0);
    f.store->updateProject(0, "Web/Shop", 85);
    // 2025-03-07 12:00 in Berlin.
    Clock::setNow(Date::fromDateTime(QDateTime(QDate(2025, 3, 7), QTime(11, 0), QTimeZone::utc())));
    InvoiceView view(*f.store, 0);
    view.show();
    view.selectAll();
    FileDialog::setNextFileName(QString());
    pressCreate(view);
    QCOMPARE(FileDialog::lastProposedName(), QString("Rechnung_Web-Shop_2025-03-07.pdf"));
    QCOMPARE(view.titleLabel()->text(), QString("Rechnung erstellen: Web/Shop"));
}

void InvoiceViewTest::failedWriteIsPrintedAndShown() {
    SheetFixture f(1, 0);
    InvoiceView view(*f.store, 0);
    view.show();
    view.selectAll();
    const QString path = f.home.path("fehlt/Rechnung.pdf");
    FileDialog::setNextFileName(path);
    MessageBox::setNextAnswer(MessageBox::Answer::cancel);
    Console::Capture console;
    pressCreate(view);
    QTRY_VERIFY(console.contains("Fehler beim Speichern der PDF: "));
    QCOMPARE(MessageBox::lastTitle(), QString("PDF nicht gespeichert"));
    QVERIFY2(MessageBox::lastMessage().contains(path), qPrintable(MessageBox::lastMessage()));
    const QString line = console.lines().filter("Fehler beim Speichern der PDF: ").first();
    // The reason follows the prefix and is in the alert too.
    const QString reason = line.mid(QString("Fehler beim Speichern der PDF: ").size());
    QVERIFY(!reason.isEmpty());
    QVERIFY(MessageBox::lastMessage().contains(reason));
    QVERIFY(!QFile::exists(path));
}

void InvoiceViewTest::placeholderChangesNothing() {
    SheetFixture f(2, 0);
    InvoiceView view(*f.store, 5);
    view.show();
    QCOMPARE(view.titleLabel()->text(), QString("Rechnung erstellen: Fehler"));
    QVERIFY(view.entryStatuses().isEmpty());
    QVERIFY(isShownInside(view.entriesCard()->emptyLabel(), &view) ||
            view.entriesCard()->emptyLabel()->isVisible());
    QCOMPARE(view.entriesCard()->emptyLabel()->text(), QString("Keine Einträge vorhanden."));
    view.manualEntryCard()->descriptionField()->setText("Neu");
    QTest::mouseClick(view.manualEntryCard()->addButton(), Qt::LeftButton);
    view.createInvoice();
    QCOMPARE(f.project().entries.size(), 2);
    QVERIFY(f.store->archivedInvoices().isEmpty());
    QVERIFY(view.entryStatuses().isEmpty());
}

void InvoiceViewTest::manualEntryJoinsTheListUnticked() {
    SheetFixture f(2, 0);
    const Date opened = Clock::now();
    InvoiceView view(*f.store, 0);
    view.show();
    view.selectAll();
    const double timeBefore = view.totalTime();
    ManualEntryCard* card = view.manualEntryCard();
    scrollTo(view, card->addButton());
    QVERIFY(isShownInside(card->descriptionField(), &view));
    QVERIFY(isShownInside(card->hoursField(), &view));
    QVERIFY(isShownInside(card->rateField(), &view));
    QTest::keyClicks(card->descriptionField(), "Nacharbeit");
    card->hoursField()->setValue(2);
    card->minutesField()->setValue(30);
    QCOMPARE(card->hoursField()->text(), QString("2h"));
    QCOMPARE(card->minutesField()->text(), QString("30m"));
    QTest::keyClicks(card->rateField(), "12,5");
    Clock::advance(600); // the form's date is the opening moment, not the click's
    QTest::mouseClick(card->addButton(), Qt::LeftButton);

    const TimeEntry& added = f.project().entries.last();
    QCOMPARE(f.project().entries.size(), 3);
    QCOMPARE(added.taskName, QString("Nacharbeit"));
    QCOMPARE(added.startTime, opened);
    QCOMPARE(added.endTime, std::optional(opened.addingSeconds(9000)));
    QCOMPARE(added.hourlyRate, std::optional(12.5));
    QCOMPARE(added.projectId, std::optional(f.project().id));
    QVERIFY(!added.isInvoiced);
    QCOMPARE(view.entryStatuses().last().id, added.id);
    QVERIFY(!view.entryStatuses().last().isSelected);
    QCOMPARE(view.totalTime(), timeBefore);
    // The form is cleared; the date stays.
    QCOMPARE(card->hoursField()->text(), QString("0h"));
    QCOMPARE(card->minutesField()->text(), QString("0m"));
    QVERIFY(card->descriptionField()->text().isEmpty() && card->rateField()->text().isEmpty());
    QCOMPARE(card->manualDate(), opened);

    // Nothing is checked: an empty description and no duration are an entry too.
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    QCOMPARE(f.project().entries.last().taskName, QString());
    QCOMPARE(f.project().entries.last().endTime, std::optional(opened));
}

void InvoiceViewTest::manualRateTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("rate");
    QTest::newRow("comma") << "12,5" << QVariant(12.5);
    QTest::newRow("point") << "12.5" << QVariant(12.5);
    QTest::newRow("empty") << "" << QVariant();
    QTest::newRow("grouped") << "1.234,50" << QVariant();
    QTest::newRow("leading space") << " 12" << QVariant();
    QTest::newRow("leading tab") << "\t12" << QVariant();
    QTest::newRow("trailing space") << "12 " << QVariant();
    QTest::newRow("negative") << "-5" << QVariant(-5.0);
    QTest::newRow("exponent") << "1e2" << QVariant(100.0);
    QTest::newRow("hexadecimal") << "0x10" << QVariant(16.0);
    QTest::newRow("infinite") << "inf" << QVariant();
    QTest::newRow("not a number") << "nan" << QVariant();
    QTest::newRow("word") << "zwölf" << QVariant();
}

void InvoiceViewTest::manualRateTexts() {
    QFETCH(QString, text);
    QFETCH(QVariant, rate);
    // Under a German process locale, too: "12.5" must not read as 12.
    const QByteArray previous = setlocale(LC_NUMERIC, nullptr);
    setlocale(LC_NUMERIC, "de_DE.UTF-8");
    SheetFixture f(0, 0);
    InvoiceView view(*f.store, 0);
    view.manualEntryCard()->rateField()->setText(text);
    view.addManualEntry();
    setlocale(LC_NUMERIC, previous.constData());
    const std::optional<double> stored = f.project().entries.last().hourlyRate;
    QCOMPARE(stored.has_value(), rate.isValid());
    if (rate.isValid()) {
        QCOMPARE(*stored, rate.toDouble());
    }
}

void InvoiceViewTest::manualDateKeepsTheTimeOfDay() {
    SheetFixture f(0, 0);
    InvoiceView view(*f.store, 0);
    view.show();
    ManualEntryCard* card = view.manualEntryCard();
    const QDateTime opened = card->manualDate().toDateTime();
    QCOMPARE(card->dateField()->date(), opened.date());
    card->dateField()->setDate(opened.date().addDays(-3));
    const QDateTime moved = card->manualDate().toDateTime();
    QCOMPARE(moved.date(), opened.date().addDays(-3));
    QCOMPARE(moved.time(), opened.time());
    view.addManualEntry();
    QCOMPARE(f.project().entries.last().startTime, card->manualDate());
    QCOMPARE(card->dateField()->date(), opened.date().addDays(-3));
}

QTEST_MAIN(InvoiceViewTest)
#include "test_invoiceview.moc"
