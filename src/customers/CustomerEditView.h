#pragma once

#include "store/Customer.h"
#include "ui/Sheet.h"

#include <QUuid>
#include <optional>

class PlainButton;
class ProminentButton;
class QAbstractButton;
class QLineEdit;
class QPushButton;
class SegmentedPicker;
class TimeTrackingStore;

// The customer form: "Neuer Kunde" or "Kunde bearbeiten". It edits copies of
// the values and writes to the store only when the user confirms: a new
// customer is appended and the list saved, a changed one replaces the stored
// customer with its id, and deleting asks first. It closes itself (accepted
// after saving or deleting, rejected on "Abbrechen" or Escape).
class CustomerEditView : public Sheet {
    Q_OBJECT
public:
    // A form for a new customer.
    explicit CustomerEditView(TimeTrackingStore& timeStore, QWidget* parent = nullptr);
    // A form filled with `customer`'s values.
    CustomerEditView(TimeTrackingStore& timeStore, const Customer& customer,
                     QWidget* parent = nullptr);

    bool isEditing() const { return m_customerId.has_value(); }
    std::optional<QUuid> customerId() const { return m_customerId; }
    Gender gender() const;

    QLineEdit* firstNameField() const { return m_firstName; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* companyField() const { return m_company; }
    QLineEdit* taxIdField() const { return m_taxId; }
    QLineEdit* addressField() const { return m_address; }
    QLineEdit* postalCodeField() const { return m_postalCode; }
    QLineEdit* cityField() const { return m_city; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* phoneField() const { return m_phone; }
    // The segment of the gender picker for `gender`.
    QAbstractButton* genderButton(Gender gender) const;
    QPushButton* cancelButton() const { return m_cancelButton; }
    ProminentButton* saveButton() const { return m_saveButton; }
    // Only in the edit form.
    PlainButton* deleteButton() const { return m_deleteButton; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void fill(const Customer& customer);
    void updateSaveEnabled();
    void saveCustomer();
    void deleteCustomer();
    void confirmDeletion();

    TimeTrackingStore& m_timeStore;
    const std::optional<QUuid> m_customerId;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_name = nullptr;
    SegmentedPicker* m_gender = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_taxId = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_postalCode = nullptr;
    QLineEdit* m_city = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_phone = nullptr;
    QPushButton* m_cancelButton = nullptr;
    ProminentButton* m_saveButton = nullptr;
    PlainButton* m_deleteButton = nullptr;
};
