#include "CustomerTestSupport.h"

#include "customers/CustomerEditView.h"
#include "customers/CustomerRowView.h"
#include "customers/CustomerView.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using namespace CustomerTests;

// The customer sheet: the cards, the empty state, and how it opens the forms.
class TestCustomerView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(CustomStyles::createStyle()); }
    void init() { m_fixture = std::make_unique<StoreFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void cardLines_data();
    void cardLines();
    void cardHeightFollowsItsLines();
    void cardsInStoredOrderInsideTheList();
    void emptyStateButtonsOpenTheNewForm_data();
    void emptyStateButtonsOpenTheNewForm();
    void clickAnywhereOnACardOpensItsForm();
    void storeChangesUpdateCardsInPlace();
    void longListScrollsToItsLastCard();
    void hiddenSheetCatchesUpWhenShown();
    void closeEndsTheSheet();
    void longTextsStayInsideTheCard();

private:
    TimeTrackingStore& store() { return *m_fixture->store; }
    std::unique_ptr<CustomerView> shownView() {
        auto view = std::make_unique<CustomerView>(store());
        view->show();
        QApplication::processEvents();
        return view;
    }

    std::unique_ptr<StoreFixture> m_fixture;
};

void TestCustomerView::cardLines_data() {
    QTest::addColumn<Customer>("customer");
    QTest::addColumn<QString>("salutation");
    QTest::addColumn<QString>("company"); // null: no company
    QTest::addColumn<QString>("address"); // null: no address line
    QTest::addColumn<QString>("email");   // null: not on the card
    QTest::addColumn<QString>("phone");   // null: not on the card

    const QString none;
    QTest::newRow("everything") << fullCustomer(QStringLiteral("Muster")) << "Herr Erika Muster"
                                << "Beispiel AG"
                                << "Hauptstraße 5, 80331 München"
                                << "erika@beispiel.de"
                                << "089 555";

    Customer town = customer(QString(), QStringLiteral("Muster"), Gender::female);
    town.city = QStringLiteral("Berlin");
    QTest::newRow("only a town") << town << "Frau Muster" << none << " Berlin" << none << none;

    Customer street = customer(QStringLiteral("Alex"), QString(), Gender::diverse);
    street.address = QStringLiteral("Hauptstraße 1");
    QTest::newRow("only a street")
        << street << "Divers Alex" << none << "Hauptstraße 1,  " << none << none;

    Customer postalCode = customer(QStringLiteral("Max"), QStringLiteral("Muster"));
    postalCode.postalCode = QStringLiteral("10115");
    QTest::newRow("only a postal code")
        << postalCode << "Herr Max Muster" << none << none << none << none;

    Customer streetAndCode = postalCode;
    streetAndCode.address = QStringLiteral("Weg 2");
    QTest::newRow("street and postal code")
        << streetAndCode << "Herr Max Muster" << none << "Weg 2, 10115 " << none << none;

    Customer companyOnly = customer(QString(), QString());
    companyOnly.company = QStringLiteral("Muster GmbH");
    QTest::newRow("no names, a company") << companyOnly << ""
                                         << "Muster GmbH" << none << none << none;

    Customer phoneOnly = customer(QStringLiteral("Max"), QStringLiteral("Muster"));
    phoneOnly.phone = QStringLiteral("0171 5555");
    QTest::newRow("only a telephone number")
        << phoneOnly << "Herr Max Muster" << none << none << none << "0171 5555";

    Customer blanks = customer(QStringLiteral(" "), QStringLiteral(" "));
    blanks.address = QStringLiteral(" ");
    blanks.email = QStringLiteral(" a@b.de ");
    QTest::newRow("blanks are kept") << blanks << "Herr    " << none << " ,  "
                                     << " a@b.de " << none;
}

void TestCustomerView::cardLines() {
    QFETCH(Customer, customer);
    QFETCH(QString, salutation);
    QFETCH(QString, company);
    QFETCH(QString, address);
    QFETCH(QString, email);
    QFETCH(QString, phone);
    auto expected = [](const QString& text) {
        return text.isNull() ? std::nullopt : std::optional<QString>(text);
    };
    QCOMPARE(CustomerRowView::salutationText(customer), salutation);
    QCOMPARE(CustomerRowView::companyText(customer), expected(company));
    QCOMPARE(CustomerRowView::addressLine(customer), expected(address));
    QCOMPARE(CustomerRowView::emailText(customer), expected(email));
    QCOMPARE(CustomerRowView::phoneText(customer), expected(phone));

    // The card shows it inside the list, and a screen reader reads its texts.
    store().setCustomers({customer});
    auto view = shownView();
    QCOMPARE(view->rows().size(), 1);
    CustomerRowView* card = view->rows().first();
    QVERIFY(isShownInside(card, view->list()->viewport()));
    QVERIFY(!view->emptyState()->isVisible());
    if (!company.isNull()) {
        QVERIFY(card->accessibleName().contains(company));
    }
    if (!phone.isNull()) {
        QVERIFY(card->accessibleName().contains(phone));
    }
}

void TestCustomerView::cardHeightFollowsItsLines() {
    Customer oneLine = customer(QStringLiteral("Max"), QStringLiteral("Muster"));
    Customer twoLines = oneLine;
    twoLines.city = QStringLiteral("Berlin");
    Customer threeLines = twoLines;
    threeLines.email = QStringLiteral("max@muster.de");
    store().setCustomers({oneLine, twoLines, threeLines});
    auto view = shownView();
    const auto& rows = view->rows();
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows.at(0)->height() < rows.at(1)->height());
    QVERIFY(rows.at(1)->height() < rows.at(2)->height());
    // A card's second and third lines are the same height.
    QCOMPARE(rows.at(2)->height() - rows.at(1)->height(),
             rows.at(1)->height() - rows.at(0)->height());
    // Cards span the list's width and are 12 apart.
    QCOMPARE(rows.at(0)->width(), rows.at(2)->width());
    QVERIFY(rows.at(0)->width() > view->list()->viewport()->width() - 40);
    QCOMPARE(rows.at(1)->y() - rows.at(0)->geometry().bottom() - 1, 12);
}

void TestCustomerView::cardsInStoredOrderInsideTheList() {
    const QList<Customer> customers = {customer(QStringLiteral("Zoe"), QStringLiteral("Zander")),
                                       customer(QStringLiteral("Anna"), QStringLiteral("Adler")),
                                       customer(QStringLiteral("Max"), QStringLiteral("Muster"))};
    store().setCustomers(customers);
    auto view = shownView();
    QVERIFY(view->width() >= 500);
    QVERIFY(view->height() >= 600);
    QCOMPARE(view->rows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(view->rows().at(i)->customer(), customers.at(i));
        QVERIFY(isShownInside(view->rows().at(i), view->list()->viewport()));
        if (i > 0) {
            QVERIFY(view->rows().at(i)->y() > view->rows().at(i - 1)->y());
        }
    }
    QVERIFY(isShownInside(view->newCustomerButton(), view.get()));
    QVERIFY(isShownInside(view->closeButton(), view.get()));
}

void TestCustomerView::emptyStateButtonsOpenTheNewForm_data() {
    QTest::addColumn<bool>("firstCustomerButton");
    QTest::newRow("Neuer Kunde") << false;
    QTest::newRow("Ersten Kunden anlegen") << true;
}

void TestCustomerView::emptyStateButtonsOpenTheNewForm() {
    QFETCH(bool, firstCustomerButton);
    auto view = shownView();
    QVERIFY(view->rows().isEmpty());
    QVERIFY(isShownInside(view->emptyState(), view.get()));
    QVERIFY(isShownInside(view->firstCustomerButton(), view.get()));
    QVERIFY(!view->list()->isVisible());

    QAbstractButton* button = firstCustomerButton
                                  ? static_cast<QAbstractButton*>(view->firstCustomerButton())
                                  : view->newCustomerButton();
    QTest::mouseClick(button, Qt::LeftButton);
    CustomerEditView* form = view->editView();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QVERIFY(!form->isEditing());
    QCOMPARE(form->windowTitle(), QStringLiteral("Neuer Kunde"));
    QCOMPARE(form->size(), QSize(500, 600));
    QVERIFY(form->firstNameField()->text().isEmpty());

    // Saving the first customer replaces the empty state with the list.
    type(form->nameField(), QStringLiteral("Muster"));
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QVERIFY(!view->editView());
    QApplication::processEvents();
    QCOMPARE(view->rows().size(), 1);
    QVERIFY(isShownInside(view->rows().first(), view->list()->viewport()));
    QVERIFY(!view->emptyState()->isVisible());
}

void TestCustomerView::clickAnywhereOnACardOpensItsForm() {
    const Customer first = fullCustomer(QStringLiteral("Muster"));
    const Customer second =
        customer(QStringLiteral("Erika"), QStringLiteral("Beispiel"), Gender::female);
    store().setCustomers({first, second});
    auto view = shownView();
    CustomerRowView* card = view->rows().at(1);
    // Beside the texts, near the card's lower right corner.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() - 4, card->height() - 4));
    CustomerEditView* form = view->editView();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QVERIFY(form->isEditing());
    QCOMPARE(form->customerId(), std::optional<QUuid>(second.id));
    QCOMPARE(form->windowTitle(), QStringLiteral("Kunde bearbeiten"));
    QCOMPARE(form->nameField()->text(), QStringLiteral("Beispiel"));
    QCOMPARE(form->gender(), Gender::female);

    // The list underneath takes no clicks while the form is open.
    QTest::mouseClick(view->rows().at(0), Qt::LeftButton);
    QCOMPARE(view->editView(), form);

    QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    QVERIFY(!view->editView());
    QTest::mouseClick(view->rows().at(0), Qt::LeftButton);
    QVERIFY(view->editView());
    QCOMPARE(view->editView()->customerId(), std::optional<QUuid>(first.id));
    QCOMPARE(view->editView()->cityField()->text(), QStringLiteral("München"));
}

void TestCustomerView::storeChangesUpdateCardsInPlace() {
    Customer a = customer(QStringLiteral("Anna"), QStringLiteral("Adler"));
    Customer b = customer(QStringLiteral("Bert"), QStringLiteral("Bauer"));
    store().setCustomers({a, b});
    auto view = shownView();
    CustomerRowView* cardA = view->rows().at(0);
    CustomerRowView* cardB = view->rows().at(1);

    // A new customer adds one card at the end; a change keeps the cards, and
    // a card that grows a line pushes the ones below it down.
    Customer c = customer(QStringLiteral("Carl"), QStringLiteral("Clausen"));
    store().setCustomers(store().customers() + QList<Customer>{c});
    const int heightBefore = cardB->height();
    b.city = QStringLiteral("Köln");
    store().updateCustomer(b);
    QApplication::processEvents();
    QCOMPARE(view->rows().size(), 3);
    QCOMPARE(view->rows().at(0), cardA);
    QCOMPARE(view->rows().at(1), cardB);
    QCOMPARE(cardB->customer(), b);
    QVERIFY(cardB->height() > heightBefore);
    QCOMPARE(view->rows().at(2)->customer(), c);
    QVERIFY(isShownInside(view->rows().at(2), view->list()->viewport()));
    QCOMPARE(view->rows().at(2)->y(), cardB->geometry().bottom() + 1 + 12);

    // Deleting the first moves the others up.
    store().deleteCustomer(0);
    QApplication::processEvents();
    QCOMPARE(view->rows().size(), 2);
    QCOMPARE(view->rows().at(0), cardB);
    QVERIFY(cardB->y() < view->rows().at(1)->y());

    store().deleteCustomer(0);
    store().deleteCustomer(0);
    QApplication::processEvents();
    QVERIFY(view->rows().isEmpty());
    QVERIFY(isShownInside(view->emptyState(), view.get()));
}

void TestCustomerView::longListScrollsToItsLastCard() {
    QList<Customer> customers;
    for (int i = 0; i < 40; ++i) {
        customers << fullCustomer(QStringLiteral("Kunde %1").arg(i));
    }
    store().setCustomers(customers);
    auto view = shownView();
    QScrollBar* bar = view->list()->verticalScrollBar();
    QVERIFY(bar->isVisible());
    QVERIFY(!isShownInside(view->rows().last(), view->list()->viewport()));
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    QVERIFY(isShownInside(view->rows().last(), view->list()->viewport()));
    QVERIFY(!isShownInside(view->rows().first(), view->list()->viewport()));

    // One more customer at the end: the list grows and it can be scrolled to.
    store().setCustomers(customers + QList<Customer>{customer(QString(), QStringLiteral("Neu"))});
    QApplication::processEvents();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    QCOMPARE(view->rows().last()->customer().name, QStringLiteral("Neu"));
    QVERIFY(isShownInside(view->rows().last(), view->list()->viewport()));
}

void TestCustomerView::hiddenSheetCatchesUpWhenShown() {
    CustomerView view(store());
    store().setCustomers({customer(QStringLiteral("Max"), QStringLiteral("Muster"))});
    QVERIFY(view.rows().isEmpty());
    view.show();
    QApplication::processEvents();
    QCOMPARE(view.rows().size(), 1);
    QVERIFY(isShownInside(view.rows().first(), view.list()->viewport()));
}

void TestCustomerView::closeEndsTheSheet() {
    auto view = shownView();
    QSignalSpy finished(view.get(), &QDialog::finished);
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!view->isVisible());

    view->show();
    QTest::keyClick(view.get(), Qt::Key_Escape);
    QCOMPARE(finished.size(), 2);
    QVERIFY(!view->isVisible());
}

void TestCustomerView::longTextsStayInsideTheCard() {
    Customer long_ = customer(QStringLiteral("Maximilian Alexander"),
                              QStringLiteral("von und zu Musterhausen-Beispielstadt"));
    long_.company = QStringLiteral("Internationale Muster- und Beispielwerke Aktiengesellschaft "
                                   "für Softwareentwicklung und Beratung");
    long_.address = QString(200, QLatin1Char('x'));
    long_.email = QStringLiteral("maximilian.alexander.von.und.zu.musterhausen@beispiel.de");
    long_.phone = QStringLiteral("+49 30 1234567890");
    store().setCustomers({long_});
    auto view = shownView();
    CustomerRowView* card = view->rows().first();
    QVERIFY(isShownInside(card, view->list()->viewport()));
    QCOMPARE(view->width(), 500);
    QVERIFY(!view->list()->horizontalScrollBar()->isVisible());
}

QTEST_MAIN(TestCustomerView)
#include "test_customerview.moc"
