#include "InvoiceSheetFixture.h"

#include "customers/UserProfile.h"
#include "invoicing/ManualEntryCard.h"
#include "invoicing/SaveNoteView.h"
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
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

class InvoiceViewTest : public InvoiceSheetTest {
    Q_OBJECT

private Q_SLOTS:

    // Sheet, customer card and notes.
    void sheetShowsHeaderAndCards();
    void pickerListsSurnameAndCompany();
    void withoutCustomersOffersTheCustomerList();
    void savedNotesMenuChoosesAndDeletes();
    void namingSheetSavesAsTypedAndOpensEmpty();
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
