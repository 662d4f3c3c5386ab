#include "AppTestSupport.h"
#include "WidgetChecks.h"

#include "app/ContentView.h"
#include "app/NavigationButton.h"
#include "app/Popover.h"
#include "app/SettingsView.h"
#include "app/TopNavigationBar.h"
#include "customers/ProfileView.h"
#include "customers/UserProfile.h"
#include "invoicing/ArchiveInvoiceRow.h"
#include "invoicing/ArchiveSheetView.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

class SettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showingTheCurrentValuesWritesNothing();
    void eachChoiceIsOneAssignment_data();
    void eachChoiceIsOneAssignment();
    void colorSchemeTurnsThePopoverAtOnce();
    void archiveCardOpensTheSheetWithTheMainStore();
    void profileAndSettingsAreSectionsTwoAndThree();
};

void SettingsTest::showingTheCurrentValuesWritesNothing() {
    StoreFixture f;
    AppSettings& settings = AppSettings::shared();
    settings.setColorScheme(ColorSchemeOption::dark);
    settings.setTimeRounding(TimeRoundingOption::tenMinutes);
    settings.setInvoiceRounding(InvoiceRoundingOption::roundDown);
    const QByteArray file = TestHome::readFile(AppSettings::settingsFilePath());
    QVERIFY(QFile::remove(AppSettings::settingsFilePath()));
    QSignalSpy assignments(&settings, &AppSettings::changed);

    SettingsView view(*f.store, settings);
    view.resize(370, 604);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.colorSchemeButton(int(ColorSchemeOption::dark))->isChecked());
    QVERIFY(!view.colorSchemeButton(int(ColorSchemeOption::light))->isChecked());
    QCOMPARE(view.timeRoundingPicker()->currentText(), QString("10 Minuten"));
    QCOMPARE(view.invoiceRoundingPicker()->currentText(), QString("Abrunden"));
    // A change from elsewhere shows, still without assigning anything back.
    settings.setTimeRounding(TimeRoundingOption::fiveMinutes);
    QCOMPARE(view.timeRoundingPicker()->currentText(), QString("5 Minuten"));
    QCOMPARE(assignments.count(), 1);
    QVERIFY(!file.isEmpty());
}

void SettingsTest::eachChoiceIsOneAssignment_data() {
    QTest::addColumn<QString>("picker");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Dunkel") << "scheme" << 1 << "colorScheme"
                            << "Dunkel";
    QTest::newRow("15 Minuten") << "time" << 3 << "timeRounding"
                                << "15 Minuten";
    QTest::newRow("Auf nächste Einheit runden") << "invoice" << 3 << "invoiceRounding"
                                                << "Auf nächste Einheit runden";
    QTest::newRow("Aufrunden") << "invoice" << 1 << "invoiceRounding"
                               << "Aufrunden";
}

void SettingsTest::eachChoiceIsOneAssignment() {
    QFETCH(QString, picker);
    QFETCH(int, index);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    StoreFixture f;
    AppSettings& settings = AppSettings::shared();
    SettingsView view(*f.store, settings);
    view.resize(370, 604);
    view.show();
    QSignalSpy assignments(&settings, &AppSettings::changed);
    QVERIFY(!QFile::exists(AppSettings::settingsFilePath()));
    QStringList items;
    if (picker == "scheme") {
        QAbstractButton* button = view.colorSchemeButton(index);
        QVERIFY(isShownIn(button, view.scrollArea()));
        QTest::mouseClick(button, Qt::LeftButton);
        items << view.colorSchemeButton(0)->text() << view.colorSchemeButton(1)->text();
        QCOMPARE(items, QStringList({"Hell", "Dunkel"}));
    } else {
        QComboBox* box =
            picker == "time" ? view.timeRoundingPicker() : view.invoiceRoundingPicker();
        QVERIFY(isShownIn(box, view.scrollArea()));
        box->setCurrentIndex(index);
        for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i);
        }
        QCOMPARE(items, picker == "time" ? QStringList({"Keine Rundung", "5 Minuten", "10 Minuten",
                                                        "15 Minuten"})
                                         : QStringList({"Exakte Zeiten", "Aufrunden", "Abrunden",
                                                        "Auf nächste Einheit runden"}));
    }
    QCOMPARE(assignments.count(), 1);
    const QByteArray file = TestHome::readFile(AppSettings::settingsFilePath());
    QVERIFY2(file.contains(QString("\"%1\": \"%2\"").arg(key, stored).toUtf8()), file.constData());
}

void SettingsTest::colorSchemeTurnsThePopoverAtOnce() {
    StoreFixture f;
    auto* content = new ContentView(3, AppSettings::shared());
    Popover popover(content);
    popover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popover));
    auto* view = qobject_cast<SettingsView*>(content->sectionView());
    QVERIFY(view);
    QVERIFY(!CustomStyles::isDark(popover.palette()));
    QCOMPARE(view->sectionHeaders().size(), 2);
    QTest::mouseClick(view->colorSchemeButton(int(ColorSchemeOption::dark)), Qt::LeftButton);
    QCOMPARE(AppSettings::shared().colorScheme(), ColorSchemeOption::dark);
    QVERIFY(CustomStyles::isDark(popover.palette()));
    QVERIFY(CustomStyles::isDark(view->palette()));
    for (SettingsSectionHeader* header : view->sectionHeaders()) {
        QCOMPARE(header->symbolColor(), QColor(Qt::white));
        QCOMPARE(header->titleColor(), QColor(Qt::white));
    }
    QTest::mouseClick(view->colorSchemeButton(int(ColorSchemeOption::light)), Qt::LeftButton);
    QVERIFY(!CustomStyles::isDark(popover.palette()));
    for (SettingsSectionHeader* header : view->sectionHeaders()) {
        QCOMPARE(header->symbolColor(),
                 CustomStyles::color(header, CustomStyles::SystemColor::accent));
        QCOMPARE(header->titleColor(),
                 CustomStyles::color(header, CustomStyles::SystemColor::primary));
    }
}

void SettingsTest::archiveCardOpensTheSheetWithTheMainStore() {
    StoreFixture f;
    auto* content = new ContentView(3, AppSettings::shared());
    Popover popover(content);
    popover.show();
    auto* view = qobject_cast<SettingsView*>(content->sectionView());
    TimeTrackingStore& store = content->timeStore();
    store.addArchivedInvoice("R-1", QString("Muster"), {});
    SymbolButton* open = view->archiveButton();
    QVERIFY(isShownIn(open, view->scrollArea()));
    QCOMPARE(open->accessibleName(), QString("Archiv öffnen"));
    QVERIFY(!view->showingArchiveSheet());

    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(view->showingArchiveSheet());
    ArchiveSheetView* sheet = view->archiveSheet();
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->size(), QSize(400, 600));
    QVERIFY(popover.hasOpenChildWindow());
    QCOMPARE(sheet->rows().size(), 1);
    // A deletion there is the main store's.
    QTest::mouseClick(sheet->rows().at(0)->deleteButton(), Qt::LeftButton);
    QVERIFY(store.archivedInvoices().isEmpty());
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!view->showingArchiveSheet());

    // Opened again: the current data.
    store.addArchivedInvoice("R-2", std::nullopt, {});
    QTest::mouseClick(open, Qt::LeftButton);
    QTRY_VERIFY(view->showingArchiveSheet());
    QCOMPARE(view->archiveSheet()->rows().size(), 1);
    QCOMPARE(view->archiveSheet()->rows().at(0)->text(), QString("R-2 - Unbekannt"));
    view->archiveSheet()->reject();
    QTRY_VERIFY(!view->showingArchiveSheet());
}

void SettingsTest::profileAndSettingsAreSectionsTwoAndThree() {
    StoreFixture f;
    UserProfile::resetShared();
    ContentView content(1, AppSettings::shared());
    content.resize(370, 650);
    content.show();
    QTest::mouseClick(content.navigationBar()->buttons()[2], Qt::LeftButton);
    auto* profile = qobject_cast<ProfileView*>(content.sectionView());
    QVERIFY(profile);
    QTRY_VERIFY(profile->isVisible());
    QCOMPARE(profile->width(), 370);
    QVERIFY(profile->height() > 500);
    QTest::mouseClick(content.navigationBar()->buttons()[3], Qt::LeftButton);
    auto* settings = qobject_cast<SettingsView*>(content.sectionView());
    QVERIFY(settings);
    QTRY_VERIFY(settings->isVisible());
    QTRY_COMPARE(settings->geometry().bottom(), content.rect().bottom());
    UserProfile::resetShared();
}

QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
