#pragma once

#include "../app/AppTestSupport.h"
#include "../invoicing/DocumentFixtures.h"

#include "store/Customer.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

namespace CustomerTests {

inline Customer customer(const QString& firstName, const QString& name,
                         Gender gender = Gender::male) {
    Customer result;
    result.id = QUuid::createUuid();
    result.firstName = firstName;
    result.name = name;
    result.gender = gender;
    return result;
}

// Every field filled (the documents' customer), as a "Herr" named `name`.
inline Customer fullCustomer(const QString& name) {
    Customer result = Fixtures::customer(Gender::male);
    result.name = name;
    return result;
}

// The customers as "customers.json" holds them now.
inline QList<Customer> storedCustomers() {
    QString error;
    return decodeCustomers(TestHome::readFile(TimeTrackingStore::customersFilePath()), &error)
        .value_or(QList<Customer>());
}

// Types like a user: QTest::keyClicks cannot send non-ASCII characters.
inline void type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
}

// Shown, with a size, and inside `area` (a window, or a scroll area's viewport).
inline bool isShownInside(const QWidget* widget, const QWidget* area) {
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) {
        return false;
    }
    const QRect inArea(widget->mapTo(area, QPoint(0, 0)), widget->size());
    return area->rect().contains(inArea);
}

} // namespace CustomerTests
