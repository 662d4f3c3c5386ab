#include "../app/AppTestSupport.h"
#include "WidgetChecks.h"

#include "invoicing/ArchiveInvoiceRow.h"
#include "invoicing/ArchiveSheetView.h"
#include "platform/Formatting.h"
#include "ui/Icons.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QtTest>

namespace {

Date local(int year, int month, int day, int hour = 12, int minute = 0) {
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

// Archives an invoice at `when`, as the invoice sheet does at that moment.
QUuid archiveAt(TimeTrackingStore& store, Date when, const QString& number,
                std::optional<QString> customer = QStringLiteral("Muster"),
                const QList<QUuid>& entries = {}) {
    const Date before = Clock::now();
    Clock::setNow(when);
    store.addArchivedInvoice(number, customer, entries);
    Clock::setNow(before);
    return store.archivedInvoices().last().id;
}

QStringList titles(const QList<ArchiveInvoiceRow*>& rows) {
    QStringList texts;
    for (ArchiveInvoiceRow* row : rows) {
        texts << row->text();
    }
    return texts;
}

} // namespace

class TestArchiveSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Formatting::setTimeZone("Europe/Berlin");
        Formatting::setUserLocale("de_DE");
    }
    void cleanupTestCase() {
        Formatting::setTimeZone({});
        Formatting::setUserLocale({});
    }

    void monthsNewestFirstAcrossTheYearBoundary() {
        StoreFixture f;
        TimeTrackingStore& store = *f.store;
        // Local time decides the month: 23:30 on 31 December is December.
        archiveAt(store, local(2024, 12, 31, 23, 30), "R-1", "Alt");
        archiveAt(store, local(2025, 1, 31, 23, 59), "R-2", "Jan");
        archiveAt(store, local(2025, 2, 1, 0, 5), "R-3", "Feb");
        archiveAt(store, local(2025, 1, 1, 0, 10), "R-4", std::nullopt);
        archiveAt(store, local(2025, 1, 15), "", "Leer");

        ArchiveSheetView sheet(store);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCOMPARE(sheet.size(), QSize(400, 600));
        QCOMPARE(sheet.sectionKeys(), QStringList({"2025-02", "2025-01", "2024-12"}));
        const QList<InvoiceArchive::MonthGroup> groups = sheet.groupedInvoices();
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.at(1).first, QString("2025-01"));
        // Within a month: the order in which they were archived.
        QCOMPARE(titles(sheet.rows()), QStringList({"R-3 - Feb", "R-2 - Jan", "R-4 - Unbekannt",
                                                    " - Leer", "R-1 - Alt"}));
        for (ArchiveInvoiceRow* row : sheet.rows()) {
            QVERIFY(isShownIn(row, sheet.list()));
            QVERIFY(isShownIn(row->deleteButton(), sheet.list()));
            QCOMPARE(row->deleteButton()->accessibleName(), QString("Löschen"));
            QVERIFY(!row->details());
        }
        QVERIFY(isShownIn(sheet.sectionHead("2024-12"), sheet.list()));
    }

    void anEmptyArchiveShowsAnEmptyList() {
        StoreFixture f;
        ArchiveSheetView sheet(*f.store);
        sheet.show();
        QVERIFY(sheet.sectionKeys().isEmpty());
        QVERIFY(sheet.rows().isEmpty());
        QVERIFY(sheet.list()->isVisible());
        QVERIFY(sheet.closeButton()->isVisible());
        QCOMPARE(sheet.closeButton()->accessibleName(), QString("Schließen"));
        QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
        QVERIFY(!sheet.isVisible());
    }

    void figures_data() {
        QTest::addColumn<double>("ownRate");     // < 0: none
        QTest::addColumn<double>("projectRate"); // < 0: none
        QTest::addColumn<bool>("otherProject");  // projectId names another project
        QTest::addColumn<QList<double>>("spans");
        QTest::addColumn<bool>("deleteEntries");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("amount");
        using L = QList<double>;
        QTest::newRow("own rate wins")
            << 80.0 << 60.0 << false << L{5400} << false << "1 Std., 30 Min."
            << "120,00\u00a0€";
        QTest::newRow("project rate") << -1.0 << 60.0 << false << L{2700, 900} << false << "1 Std."
                                      << "60,00\u00a0€";
        QTest::newRow("no rate: time, no money")
            << -1.0 << -1.0 << false << L{7200} << false << "2 Std."
            << "0,00\u00a0€";
        QTest::newRow("rate of the project it names")
            << -1.0 << 60.0 << true << L{3600} << false << "1 Std."
            << "100,00\u00a0€";
        QTest::newRow("rows rounded to the cent, then summed")
            << 50.0 << -1.0 << false << L{9, 9} << false << "0 Min."
            << "0,24\u00a0€";
        QTest::newRow("entries deleted") << 80.0 << 60.0 << false << L{3600} << true << "0 Min."
                                         << "0,00\u00a0€";
    }

    void figures() {
        QFETCH(double, ownRate);
        QFETCH(double, projectRate);
        QFETCH(bool, otherProject);
        QFETCH(QList<double>, spans);
        QFETCH(bool, deleteEntries);
        QFETCH(QString, duration);
        QFETCH(QString, amount);
        StoreFixture f;
        TimeTrackingStore& store = *f.store;
        const auto rate = [](double value) {
            return value < 0 ? std::nullopt : std::optional<double>(value);
        };
        store.updateProject(0, "Web", rate(projectRate));
        store.addProject("Beratung", 100.0);
        const QUuid holder = store.projects().at(0).id;
        QList<QUuid> ids;
        for (double span : spans) {
            TimeEntry entry = f.addEntry(0, "Arbeit", -span - 60, span, rate(ownRate));
            if (otherProject) {
                store.deleteEntry(holder, entry.id);
                entry.projectId = store.projects().at(1).id;
                store.addManualEntry(holder, entry);
            }
            ids << entry.id;
        }
        // A listed id that never existed is skipped.
        ids << QUuid::createUuid();
        archiveAt(store, local(2025, 3, 5), "R-7", "Muster", ids);
        if (deleteEntries) {
            for (const QUuid& id : ids) {
                store.deleteEntry(holder, id);
            }
        }

        ArchiveSheetView sheet(store);
        sheet.show();
        ArchiveInvoiceRow* row = sheet.rows().value(0);
        QVERIFY(row);
        row->click();
        QVERIFY(row->isExpanded());
        QVERIFY(isShownIn(row->details(), sheet.list()));
        QCOMPARE(row->dateText(), QString("5. März 2025"));
        QCOMPARE(row->durationText(), duration);
        QCOMPARE(row->earningsText(), amount);
        row->click();
        QVERIFY(!row->details()->isVisible());
    }

    void expandedFiguresFollowTheStore() {
        StoreFixture f;
        TimeTrackingStore& store = *f.store;
        store.updateProject(0, "Web", 60.0);
        const TimeEntry a = f.addEntry(0, "A", -7200, 3600);
        const TimeEntry b = f.addEntry(0, "B", -3600, 1800);
        const QUuid kept = archiveAt(store, local(2025, 3, 5), "R-1", "Muster", {a.id, b.id});
        archiveAt(store, local(2025, 3, 6), "R-2", "Muster", {b.id});

        ArchiveSheetView sheet(store);
        sheet.show();
        ArchiveInvoiceRow* row = sheet.rowFor(kept);
        row->setExpanded(true);
        QCOMPARE(row->earningsText(), QString("90,00\u00a0€"));
        store.deleteEntry(store.projects().at(0).id, b.id);
        QCOMPARE(row->earningsText(), QString("60,00\u00a0€"));
        QCOMPARE(row->durationText(), QString("1 Std."));
        // An unrelated deletion keeps the row and its expansion.
        store.deleteArchivedInvoice(store.archivedInvoices().at(1).id);
        QCOMPARE(sheet.rowFor(kept), row);
        QVERIFY(row->isExpanded());
    }

    void deleting_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("trash button") << false;
        QTest::newRow("context menu") << true;
    }

    void deleting() {
        QFETCH(bool, byMenu);
        StoreFixture f;
        TimeTrackingStore& store = *f.store;
        const TimeEntry entry = f.addEntry(0, "A", -7200, 3600);
        store.markEntriesInvoiced(store.projects().at(0).id, {entry.id});
        archiveAt(store, local(2025, 2, 10), "R-1", "Feb");
        const QUuid only = archiveAt(store, local(2025, 3, 5), "R-2", "Mär", {entry.id});
        archiveAt(store, local(2025, 2, 20), "R-3", "Feb");

        ArchiveSheetView sheet(store);
        sheet.show();
        QCOMPARE(sheet.sectionKeys(), QStringList({"2025-03", "2025-02"}));
        QPointer<ArchiveInvoiceRow> row = sheet.rowFor(only);
        if (byMenu) {
            QMenu* menu = row->makeContextMenu(&sheet);
            QCOMPARE(menu->actions().size(), 1);
            QCOMPARE(menu->actions().at(0)->text(), QString("Löschen"));
            menu->actions().at(0)->trigger();
        } else {
            QTest::mouseClick(row->deleteButton(), Qt::LeftButton);
        }
        // Nothing asked; the store's record and file are gone at once.
        QCOMPARE(store.archivedInvoices().size(), 2);
        const QJsonArray stored =
            QJsonDocument::fromJson(TestHome::readFile(TimeTrackingStore::archiveFilePath()))
                .array();
        QCOMPARE(stored.size(), 2);
        QVERIFY(!sheet.rowFor(only));
        QCOMPARE(titles(sheet.rows()), QStringList({"R-1 - Feb", "R-3 - Feb"}));
        // The month's only invoice took its section along.
        QCOMPARE(sheet.sectionKeys(), QStringList({"2025-02"}));
        QTRY_VERIFY(row.isNull());
        // The entries stay invoiced.
        QVERIFY(store.projects().at(0).entries.at(0).isInvoiced);
    }

    void indexOf25000EntriesFindsEachInvoicesEntries() {
        QList<Project> projects(2);
        projects[0].id = QUuid::createUuid();
        projects[0].hourlyRate = 60;
        projects[1].id = QUuid::createUuid();
        ArchivedInvoice invoice;
        for (int i = 0; i < 25000; ++i) {
            TimeEntry entry;
            entry.id = QUuid::createUuid();
            entry.startTime = Date(0);
            entry.endTime = Date(60);
            entry.projectId = projects[0].id; // the rate of project 0, wherever it is held
            projects[i % 2].entries.append(entry);
            if (i % 1000 == 0) {
                invoice.entryIDs << entry.id << entry.id; // listed twice, counted once
            }
        }
        const InvoiceArchive::EntryIndex index(projects);
        QCOMPARE(index.size(), 25000);
        const InvoiceArchive::EntryInfo info = index.entryInfosFor(invoice, Date(0));
        QCOMPARE(info.entryCount, 25);
        QCOMPARE(info.totalDuration, 1500.0);
        QCOMPARE(info.amount, 25.0);
    }
};

QTEST_MAIN(TestArchiveSheet)
#include "test_archivesheet.moc"
