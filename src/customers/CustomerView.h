#pragma once

#include "customers/CustomerEditView.h"
#include "store/Customer.h"
#include "ui/Sheet.h"

#include <QList>
#include <QPointer>
#include <QUuid>

class CustomerCardColumn;
class CustomerRowView;
class ProminentButton;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class TimeTrackingStore;

// The customer sheet "Kundenverwaltung": every customer of the store as a card
// in stored order, a click on a card opens its form, "Neuer Kunde" opens an
// empty one. The list itself changes nothing; the forms do, through the store.
//
// The caller owns the sheet and presents it with open(); it is at least
// 500 × 600. Set Qt::WA_DeleteOnClose for a sheet that goes when it closes.
class CustomerView : public Sheet {
    Q_OBJECT
public:
    explicit CustomerView(TimeTrackingStore& timeStore, QWidget* parent = nullptr);
    ~CustomerView() override;

    // The cards in the order shown.
    const QList<CustomerRowView*>& rows() const { return m_rows; }
    // The form open over the list, or nullptr.
    CustomerEditView* editView() const { return m_editView; }

    QPushButton* newCustomerButton() const { return m_newButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    ProminentButton* firstCustomerButton() const { return m_firstCustomerButton; }
    QWidget* emptyState() const { return m_emptyState; }
    QScrollArea* list() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void storeChanged();
    // Brings the cards in line with the store: cards of unchanged customers
    // stay, only new customers get new cards.
    void refresh();
    void showNewCustomerForm();
    void showEditForm(const Customer& customer);
    void present(CustomerEditView* form);

    TimeTrackingStore& m_timeStore;
    QList<Customer> m_shown;
    bool m_stale = true;
    QList<CustomerRowView*> m_rows;
    QPointer<CustomerEditView> m_editView;
    QPushButton* m_newButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    ProminentButton* m_firstCustomerButton = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_emptyState = nullptr;
    QScrollArea* m_list = nullptr;
    CustomerCardColumn* m_cards = nullptr;
};
