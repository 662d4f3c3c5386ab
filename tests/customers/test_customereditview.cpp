#include "CustomerTestSupport.h"

#include "customers/CustomerEditView.h"
#include "customers/CustomerRowView.h"
#include "customers/CustomerView.h"
#include "platform/Console.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include <memory>

using namespace CustomerTests;

// The customer form: its fields, the save button, and what it writes.
class TestCustomerEditView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(CustomStyles::createStyle()); }
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    void cleanup() {
        MessageBox::setNextAnswer(MessageBox::Answer::none);
        m_fixture.reset();
    }

    void fieldsInOrderWithAccessibleNames();
    void saveIsEnabledByTheSurnameAsTyped_data();
    void saveIsEnabledByTheSurnameAsTyped();
    void newCustomerIsDiverseAndAppended();
    void editKeepsIdAndPosition();
    void deleteAsksFirst();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void vanishedCustomerChangesNothing_data();
    void vanishedCustomerChangesNothing();
    void keyboard();
    void failedWriteKeepsTheCustomer();
    void unreadableFileIsKeptWhenACustomerIsAdded();
    void longCompanyNameKeepsTheFormsSize();

private:
    TimeTrackingStore& store() { return *m_fixture->store; }
    std::unique_ptr<CustomerEditView> shownForm(std::optional<Customer> customer = std::nullopt) {
        auto form = customer ? std::make_unique<CustomerEditView>(store(), *customer)
                             : std::make_unique<CustomerEditView>(store());
        form->show();
        QApplication::processEvents();
        return form;
    }

    std::unique_ptr<StoreFixture> m_fixture;
};

void TestCustomerEditView::fieldsInOrderWithAccessibleNames() {
    auto form = shownForm();
    const QStringList expected = {
        "Vorname", "Nachname", "Firma",  "Steuernummer / USt-ID", "Straße und Hausnummer", "PLZ",
        "Ort",     "E-Mail",   "Telefon"};
    QStringList names;
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
        QCOMPARE(field->placeholderText(), field->accessibleName());
        names << field->accessibleName();
    }
    QCOMPARE(names, expected);

    // Group boxes in their order, each field in its box.
    const QList<QGroupBox*> groups = form->findChildren<QGroupBox*>();
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups.at(0)->title(), QStringLiteral("Grundinformationen"));
    QCOMPARE(groups.at(1)->title(), QStringLiteral("Adresse"));
    QCOMPARE(groups.at(2)->title(), QStringLiteral("Kontakt"));
    QVERIFY(groups.at(0)->isAncestorOf(form->taxIdField()));
    QVERIFY(groups.at(1)->isAncestorOf(form->cityField()));
    QVERIFY(groups.at(2)->isAncestorOf(form->phoneField()));

    // The gender segments follow the surname, in the order Herr, Frau, Divers.
    QAbstractButton* male = form->genderButton(Gender::male);
    QCOMPARE(male->text(), QStringLiteral("Herr"));
    QCOMPARE(form->genderButton(Gender::female)->text(), QStringLiteral("Frau"));
    QCOMPARE(form->genderButton(Gender::diverse)->text(), QStringLiteral("Divers"));
    QCOMPARE(male->parentWidget()->accessibleName(), QStringLiteral("Geschlecht"));
    QVERIFY(male->mapTo(form.get(), QPoint()).y() >
            form->nameField()->mapTo(form.get(), QPoint()).y());
    QVERIFY(male->mapTo(form.get(), QPoint()).x() <
            form->genderButton(Gender::diverse)->mapTo(form.get(), QPoint()).x());

    // Postal code 80 wide, town beside it taking the rest.
    QCOMPARE(form->postalCodeField()->width(), 80);
    QCOMPARE(form->postalCodeField()->y(), form->cityField()->y());
    QVERIFY(form->cityField()->width() > 250);

    // The first fields show inside the scroll area; the last ones after scrolling.
    auto* scroll = form->findChild<QScrollArea*>();
    QVERIFY(isShownInside(form->firstNameField(), scroll->viewport()));
    scroll->ensureWidgetVisible(form->saveButton());
    QApplication::processEvents();
    QVERIFY(isShownInside(form->saveButton(), scroll->viewport()));
    QVERIFY(form->saveButton()->width() >= 100);
    QVERIFY(!form->deleteButton());
    QVERIFY(isShownInside(form->cancelButton(), form.get()));
}

void TestCustomerEditView::saveIsEnabledByTheSurnameAsTyped_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("one blank") << " " << true;
    QTest::newRow("a surname") << "Muster" << true;
}

void TestCustomerEditView::saveIsEnabledByTheSurnameAsTyped() {
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    auto form = shownForm();
    QVERIFY(!form->saveButton()->isEnabled());
    // Everything else filled does not matter.
    type(form->firstNameField(), QStringLiteral("Max"));
    type(form->companyField(), QStringLiteral("Muster GmbH"));
    type(form->emailField(), QStringLiteral("max@muster.de"));
    QVERIFY(!form->saveButton()->isEnabled());
    type(form->nameField(), name);
    QCOMPARE(form->saveButton()->isEnabled(), enabled);

    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QCOMPARE(store().customers().size(), enabled ? 1 : 0);
    QCOMPARE(form->isVisible(), !enabled);
    if (enabled) {
        QCOMPARE(store().customers().first().name, name);
        QCOMPARE(storedCustomers(), store().customers());
    }
}

void TestCustomerEditView::newCustomerIsDiverseAndAppended() {
    const Customer existing = customer(QStringLiteral("Anna"), QStringLiteral("Adler"));
    store().setCustomers({existing});
    auto form = shownForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Neuer Kunde"));
    QCOMPARE(form->saveButton()->text(), QStringLiteral("Hinzufügen"));
    QVERIFY(form->genderButton(Gender::diverse)->isChecked());
    QVERIFY(!form->genderButton(Gender::male)->isChecked());

    // Texts are stored exactly as typed, blanks included.
    type(form->firstNameField(), QStringLiteral(" Jürgen "));
    type(form->nameField(), QStringLiteral("Weiß "));
    type(form->addressField(), QStringLiteral("Große Straße 5"));
    type(form->postalCodeField(), QStringLiteral("80331"));
    type(form->cityField(), QStringLiteral("München"));
    type(form->taxIdField(), QStringLiteral("DE 123"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Accepted));

    QCOMPARE(store().customers().size(), 2);
    QCOMPARE(store().customers().first(), existing);
    const Customer added = store().customers().last();
    QVERIFY(!added.id.isNull());
    QVERIFY(added.id != existing.id);
    QCOMPARE(added.gender, Gender::diverse);
    QCOMPARE(added.firstName, QStringLiteral(" Jürgen "));
    QCOMPARE(added.name, QStringLiteral("Weiß "));
    QCOMPARE(added.address, QStringLiteral("Große Straße 5"));
    QCOMPARE(added.city, QStringLiteral("München"));
    QCOMPARE(added.taxId, QStringLiteral("DE 123"));
    QVERIFY(added.company.isEmpty() && added.email.isEmpty() && added.phone.isEmpty());
    QCOMPARE(storedCustomers(), store().customers());
    const QJsonArray file =
        QJsonDocument::fromJson(TestHome::readFile(TimeTrackingStore::customersFilePath())).array();
    QCOMPARE(file.last().toObject().value("gender").toString(), QStringLiteral("d"));
}

void TestCustomerEditView::editKeepsIdAndPosition() {
    const Customer first = customer(QStringLiteral("Anna"), QStringLiteral("Adler"));
    const Customer second = fullCustomer(QStringLiteral("Muster"));
    const Customer third = customer(QStringLiteral("Carl"), QStringLiteral("Clausen"));
    store().setCustomers({first, second, third});
    auto form = shownForm(second);
    QCOMPARE(form->windowTitle(), QStringLiteral("Kunde bearbeiten"));
    QCOMPARE(form->saveButton()->text(), QStringLiteral("Aktualisieren"));
    QVERIFY(form->deleteButton());
    QVERIFY(form->deleteButton()->isVisible());
    QVERIFY(form->deleteButton()->x() < form->saveButton()->x());
    QVERIFY(form->genderButton(Gender::male)->isChecked());
    const QList<std::pair<QLineEdit*, QString>> shown = {
        {form->firstNameField(), second.firstName}, {form->nameField(), second.name},
        {form->companyField(), second.company},     {form->taxIdField(), second.taxId},
        {form->addressField(), second.address},     {form->postalCodeField(), second.postalCode},
        {form->cityField(), second.city},           {form->emailField(), second.email},
        {form->phoneField(), second.phone}};
    for (const auto& [field, text] : shown) {
        QCOMPARE(field->text(), text);
    }

    form->companyField()->clear();
    type(form->companyField(), QStringLiteral("Neue Firma AG"));
    QTest::mouseClick(form->genderButton(Gender::female), Qt::LeftButton);
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QVERIFY(!form->isVisible());

    Customer changed = second;
    changed.company = QStringLiteral("Neue Firma AG");
    changed.gender = Gender::female;
    const QList<Customer> expected = {first, changed, third};
    QCOMPARE(store().customers(), expected);
    QCOMPARE(storedCustomers(), expected);
}

void TestCustomerEditView::deleteAsksFirst() {
    const Customer first = customer(QStringLiteral("Anna"), QStringLiteral("Adler"));
    const Customer second = customer(QStringLiteral("Bert"), QStringLiteral("Bauer"));
    store().setCustomers({first, second});
    store().saveCustomers();
    auto form = shownForm(second);
    type(form->cityField(), QStringLiteral("Bonn"));

    // "Abbrechen" in the alert: the form stays open with its values.
    MessageBox::setNextAnswer(MessageBox::Answer::cancel);
    QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
    QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Kunden löschen?"));
    QCOMPARE(MessageBox::lastMessage(),
             QStringLiteral("Möchten Sie diesen Kunden wirklich löschen? Diese Aktion kann "
                            "nicht rückgängig gemacht werden."));
    QVERIFY(form->isVisible());
    QCOMPARE(form->cityField()->text(), QStringLiteral("Bonn"));
    QCOMPARE(store().customers().size(), 2);

    MessageBox::setNextAnswer(MessageBox::Answer::destructive);
    QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(store().customers(), QList<Customer>{first});
    QCOMPARE(storedCustomers(), QList<Customer>{first});
}

void TestCustomerEditView::cancelStoresNothing_data() {
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("escape");
    QTest::newRow("new, Abbrechen") << false << false;
    QTest::newRow("new, Escape") << false << true;
    QTest::newRow("edit, Abbrechen") << true << false;
    QTest::newRow("edit, Escape") << true << true;
}

void TestCustomerEditView::cancelStoresNothing() {
    QFETCH(bool, editing);
    QFETCH(bool, escape);
    const Customer existing = customer(QStringLiteral("Anna"), QStringLiteral("Adler"));
    store().setCustomers({existing});
    auto form = editing ? shownForm(existing) : shownForm();
    type(form->nameField(), QStringLiteral("Neu"));
    type(form->phoneField(), QStringLiteral("0171"));
    if (escape) {
        QTest::keyClick(form->phoneField(), Qt::Key_Escape);
    } else {
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    }
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(store().customers(), QList<Customer>{existing});
    QVERIFY(!QFile::exists(TimeTrackingStore::customersFilePath()));
}

void TestCustomerEditView::vanishedCustomerChangesNothing_data() {
    QTest::addColumn<bool>("deleting");
    QTest::newRow("save") << false;
    QTest::newRow("delete") << true;
}

void TestCustomerEditView::vanishedCustomerChangesNothing() {
    QFETCH(bool, deleting);
    const Customer gone = customer(QStringLiteral("Anna"), QStringLiteral("Adler"));
    const Customer other = customer(QStringLiteral("Bert"), QStringLiteral("Bauer"));
    store().setCustomers({gone, other});
    auto form = shownForm(gone);
    // Removed while its form is open.
    store().setCustomers({other});
    store().saveCustomers();
    const QByteArray file = TestHome::readFile(TimeTrackingStore::customersFilePath());

    type(form->nameField(), QStringLiteral("-Neu"));
    if (deleting) {
        MessageBox::setNextAnswer(MessageBox::Answer::destructive);
        QTest::mouseClick(form->deleteButton(), Qt::LeftButton);
    } else {
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    }
    QVERIFY(!form->isVisible());
    QCOMPARE(store().customers(), QList<Customer>{other});
    QCOMPARE(TestHome::readFile(TimeTrackingStore::customersFilePath()), file);
}

void TestCustomerEditView::keyboard() {
    const Customer existing = customer(QStringLiteral("Anna"), QStringLiteral("Adler"));
    store().setCustomers({existing});
    for (bool editing : {false, true}) {
        auto form = editing ? shownForm(existing) : shownForm();
        QCOMPARE(form->focusWidget(), form->firstNameField());
    }

    // Return does nothing while the surname is empty, and saves once it is not.
    auto form = shownForm();
    type(form->firstNameField(), QStringLiteral("Max"));
    QTest::keyClick(form->firstNameField(), Qt::Key_Return);
    QVERIFY(form->isVisible());
    QCOMPARE(store().customers().size(), 1);
    type(form->nameField(), QStringLiteral("Muster"));
    QTest::keyClick(form->nameField(), Qt::Key_Return);
    QVERIFY(!form->isVisible());
    QCOMPARE(store().customers().size(), 2);
    QCOMPARE(store().customers().last().name, QStringLiteral("Muster"));

    // The arrow keys move the gender choice, and one segment stays chosen.
    auto edit = shownForm(existing);
    QAbstractButton* male = edit->genderButton(Gender::male);
    male->setFocus();
    QTest::keyClick(male, Qt::Key_Left);
    QCOMPARE(edit->gender(), Gender::male);
    QTest::mouseClick(male, Qt::LeftButton);
    QVERIFY(male->isChecked());
    QTest::keyClick(male, Qt::Key_Right);
    QCOMPARE(edit->gender(), Gender::female);
    QVERIFY(!male->isChecked());
    QVERIFY(edit->genderButton(Gender::female)->hasFocus());

    // Return in the edit form updates, also with the focus on a gender segment.
    QTest::keyClick(edit->genderButton(Gender::female), Qt::Key_Return);
    QVERIFY(!edit->isVisible());
    QCOMPARE(store().customers().first().gender, Gender::female);
    QCOMPARE(store().customers().size(), 2);
}

void TestCustomerEditView::failedWriteKeepsTheCustomer() {
    // A folder where the file belongs: the file cannot be replaced.
    QVERIFY(QDir().mkpath(TimeTrackingStore::customersFilePath()));
    CustomerView view(store());
    view.show();
    QApplication::processEvents();
    Console::Capture capture;
    QTest::mouseClick(view.newCustomerButton(), Qt::LeftButton);
    type(view.editView()->nameField(), QStringLiteral("Muster"));
    QTest::mouseClick(view.editView()->saveButton(), Qt::LeftButton);
    QApplication::processEvents();

    QCOMPARE(capture.lines().size(), 1);
    QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error saving customers: ")));
    QCOMPARE(store().customers().size(), 1);
    QCOMPARE(view.rows().size(), 1);
    QVERIFY(isShownInside(view.rows().first(), view.list()->viewport()));
}

void TestCustomerEditView::unreadableFileIsKeptWhenACustomerIsAdded() {
    const QByteArray broken = "[{\"id\": \"kaputt\", \"name\": ";
    m_fixture->store.reset();
    TestHome::writeFile(TimeTrackingStore::customersFilePath(), broken);
    Console::Capture capture;
    m_fixture->store = std::make_unique<TimeTrackingStore>();
    QVERIFY(capture.contains(QStringLiteral("Error loading customers: ")));

    CustomerView view(store());
    view.show();
    QApplication::processEvents();
    QVERIFY(view.emptyState()->isVisible());
    QTest::mouseClick(view.firstCustomerButton(), Qt::LeftButton);
    type(view.editView()->nameField(), QStringLiteral("Muster"));
    QTest::mouseClick(view.editView()->saveButton(), Qt::LeftButton);

    // The old bytes still exist beside the new file, and a line says where.
    const QDir documents(m_fixture->home.documents());
    const QStringList aside =
        documents.entryList({QStringLiteral("customers.json.unreadable-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(TestHome::readFile(documents.filePath(aside.first())), broken);
    QVERIFY(capture.contains(aside.first()));
    QCOMPARE(storedCustomers(), store().customers());
    QCOMPARE(storedCustomers().size(), 1);
}

void TestCustomerEditView::longCompanyNameKeepsTheFormsSize() {
    auto form = shownForm();
    type(form->companyField(), QString(300, QLatin1Char('M')));
    type(form->nameField(), QStringLiteral("Muster"));
    QApplication::processEvents();
    QCOMPARE(form->size(), QSize(500, 600));
    auto* scroll = form->findChild<QScrollArea*>();
    QVERIFY(isShownInside(form->companyField(), scroll->viewport()));
    QVERIFY(form->companyField()->width() < 500);
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QCOMPARE(store().customers().first().company, QString(300, QLatin1Char('M')));
}

QTEST_MAIN(TestCustomerEditView)
#include "test_customereditview.moc"
