#pragma once

// What the invoice sheet's tests share: a store with a project, entries and
// customers, and the steps that show and scroll the sheet.
#include "AppTestSupport.h"
#include "WidgetChecks.h"

#include "customers/UserProfile.h"
#include "invoicing/InvoiceEntriesCard.h"
#include "invoicing/InvoiceView.h"
#include "platform/Formatting.h"
#include "ui/CustomStyles.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

inline Customer makeCustomer(const QString& name, const QString& company,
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
inline void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

inline bool isShownInside(const QWidget* widget, const QWidget* window) {
    settle();
    return isShownInWindow(widget, window);
}

inline void scrollTo(InvoiceView& view, QWidget* widget) {
    settle();
    view.scrollArea()->ensureWidgetVisible(widget, 0, 0);
    settle();
}

inline void pressCreate(InvoiceView& view) {
    QPushButton* create = view.entriesCard()->createButton();
    scrollTo(view, create);
    QTest::mouseClick(create, Qt::LeftButton);
}

// The set-up and clean-up every sheet test needs; Qt Test runs the base's slots too.
class InvoiceSheetTest : public QObject {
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
};
