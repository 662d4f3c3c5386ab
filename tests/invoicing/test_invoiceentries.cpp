#include "DocumentFixtures.h"
#include "InvoiceSheetFixture.h"
#include "PdfTools.h"

#include "customers/UserProfile.h"
#include "invoicing/InvoiceEntryRowView.h"
#include "platform/Console.h"
#include "platform/Formatting.h"
#include "ui/CustomStyles.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QtTest>

class InvoiceEntriesTest : public InvoiceSheetTest {
    Q_OBJECT

private Q_SLOTS:

    void createEnabling_data();
    void createEnabling();
    void totals_data();
    void totals();
    void openEntryCountsUpToNow();
    void rowsShowInvoicedTickedAndPlain();
    void longFiguresFitTheirColumns_data();
    void longFiguresFitTheirColumns();
    void rebuildKeepsTicks();
    void selectAllAndDeselectAll();
    void trashDeletesAtOnce();
    void createMarksThenOffersThePanelThenArchives();
    void cancelledPanelKeepsMarksAndArchive();
    void proposedFileNameIsSafe();
    void failedWriteIsPrintedAndShown();
};

void InvoiceEntriesTest::createEnabling_data() {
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

void InvoiceEntriesTest::createEnabling() {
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

void InvoiceEntriesTest::totals_data() {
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

void InvoiceEntriesTest::totals() {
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

void InvoiceEntriesTest::openEntryCountsUpToNow() {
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

void InvoiceEntriesTest::rowsShowInvoicedTickedAndPlain() {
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

void InvoiceEntriesTest::longFiguresFitTheirColumns_data() {
    QTest::addColumn<double>("seconds");
    QTest::newRow("two hours") << 2 * 3600.0 + 5 * 60;
    QTest::newRow("a long day") << 23 * 3600.0 + 59 * 60;
    QTest::newRow("a timer left over the weekend") << 125 * 3600.0 + 30 * 60;
}

// German unit words and five-figure amounts are read whole, not cut off.
void InvoiceEntriesTest::longFiguresFitTheirColumns() {
    QFETCH(double, seconds);
    Formatting::setUserLocale("de_DE");
    SheetFixture f(0, 0, 150.0);
    f.addEntry(0, QStringLiteral("Workshop"), -86400, seconds);
    InvoiceView view(*f.store, 0);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    settle();
    QListView* list = view.entriesCard()->listView();
    const QRect line = list->visualRect(list->model()->index(0, 0));
    namespace Columns = InvoiceEntryColumns;
    const auto g = InvoiceEntryRowView::geometry(
        line.adjusted(0, 0, -(Columns::spacing + Columns::trash), 0), true);
    const InvoiceEntryRowView row(view.entryStatuses().at(0), 150.0);
    const QFontMetrics metrics(CustomStyles::font(CustomStyles::TextStyle::body));
    const QString duration = row.durationText(Clock::now());
    const QString amount = row.amountText().value_or(QString());
    QVERIFY2(metrics.horizontalAdvance(duration) <= g.duration.width(), qPrintable(duration));
    QVERIFY2(metrics.horizontalAdvance(amount) <= g.amount.width(), qPrintable(amount));
    QVERIFY2(g.description.width() >= 100, "the task name keeps room");
    // The headings stand over the columns they name.
    const QList<QLabel*> headings = view.entriesCard()->headings();
    QCOMPARE(headings.at(3)->text(), QString("Dauer"));
    QCOMPARE(headings.at(3)->width(), g.duration.width());
    QCOMPARE(headings.at(4)->width(), g.amount.width());
    Formatting::setUserLocale({});
}

void InvoiceEntriesTest::rebuildKeepsTicks() {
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

void InvoiceEntriesTest::selectAllAndDeselectAll() {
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

void InvoiceEntriesTest::trashDeletesAtOnce() {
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

void InvoiceEntriesTest::createMarksThenOffersThePanelThenArchives() {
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

void InvoiceEntriesTest::cancelledPanelKeepsMarksAndArchive() {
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

void InvoiceEntriesTest::proposedFileNameIsSafe() {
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

void InvoiceEntriesTest::failedWriteIsPrintedAndShown() {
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

QTEST_MAIN(InvoiceEntriesTest)
#include "test_invoiceentries.moc"
