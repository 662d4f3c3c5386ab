#include "customers/CustomerEditView.h"

#include "customers/SheetParts.h"
#include "store/TimeTrackingStore.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/MessageBox.h"
#include "ui/SegmentedPicker.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {
constexpr int formWidth = 500;
constexpr int formHeight = 600;
constexpr int standardPadding = 16;
constexpr int postalCodeWidth = 80;
constexpr int saveButtonMinimumWidth = 100;

// The position of `gender` among the picker's segments.
int indexOf(Gender gender) {
    return int(std::find(allGenders.begin(), allGenders.end(), gender) - allGenders.begin());
}

// The label of a field is its placeholder and its accessible name.
QLineEdit* makeField(const QString& label, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setFont(CustomStyles::font(TextStyle::body));
    return field;
}

// A titled group box; the title is in the headline font, its contents are not.
QGroupBox* makeGroup(const QString& title, QWidget* parent, QVBoxLayout** contents) {
    auto* group = new QGroupBox(title, parent);
    group->setFont(CustomStyles::font(TextStyle::headline));
    *contents = new QVBoxLayout(group);
    (*contents)->setContentsMargins(standardPadding / 2, 8 + standardPadding / 2,
                                    standardPadding / 2, 8);
    (*contents)->setSpacing(12);
    return group;
}
} // namespace

CustomerEditView::CustomerEditView(TimeTrackingStore& timeStore, QWidget* parent)
    : Sheet(parent)
    , m_timeStore(timeStore) {
    build();
}

CustomerEditView::CustomerEditView(TimeTrackingStore& timeStore, const Customer& customer,
                                   QWidget* parent)
    : Sheet(parent)
    , m_timeStore(timeStore)
    , m_customerId(customer.id) {
    build();
    fill(customer);
}

void CustomerEditView::build() {
    const QString title =
        isEditing() ? QStringLiteral("Kunde bearbeiten") : QStringLiteral("Neuer Kunde");
    setWindowTitle(title);
    setAccessibleName(title);
    setFixedSize(formWidth, formHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(standardPadding, standardPadding, standardPadding, standardPadding);
    auto* titleLabel = new QLabel(title, this);
    CustomStyles::setTextStyle(titleLabel, TextStyle::headline);
    header->addWidget(titleLabel);
    header->addStretch(1);
    m_cancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    // Return saves; it must never reach this button as the dialog's default.
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(m_cancelButton);
    layout->addLayout(header);
    layout->addWidget(SheetParts::divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(standardPadding, standardPadding, standardPadding, standardPadding);
    stack->setSpacing(16);

    QVBoxLayout* basics = nullptr;
    stack->addWidget(makeGroup(QStringLiteral("Grundinformationen"), content, &basics));
    QWidget* basicsBox = basics->parentWidget();
    m_firstName = makeField(QStringLiteral("Vorname"), basicsBox);
    basics->addWidget(m_firstName);
    m_name = makeField(QStringLiteral("Nachname"), basicsBox);
    basics->addWidget(m_name);

    // The segmented picker: one exclusive segment per gender, in their order.
    auto* genderRow = new QHBoxLayout;
    genderRow->setSpacing(8);
    auto* genderLabel = new QLabel(QStringLiteral("Geschlecht"), basicsBox);
    genderLabel->setFont(CustomStyles::font(TextStyle::body));
    genderRow->addWidget(genderLabel);
    QStringList salutations;
    for (Gender gender : allGenders) {
        salutations << genderSalutation(gender);
    }
    m_gender = new SegmentedPicker(salutations, basicsBox);
    m_gender->setAccessibleName(QStringLiteral("Geschlecht"));
    m_gender->setFont(CustomStyles::font(TextStyle::body));
    m_gender->setCurrentIndex(indexOf(Gender::diverse));
    genderRow->addWidget(m_gender, 1);
    basics->addLayout(genderRow);

    m_company = makeField(QStringLiteral("Firma"), basicsBox);
    basics->addWidget(m_company);
    m_taxId = makeField(QStringLiteral("Steuernummer / USt-ID"), basicsBox);
    basics->addWidget(m_taxId);

    QVBoxLayout* address = nullptr;
    stack->addWidget(makeGroup(QStringLiteral("Adresse"), content, &address));
    QWidget* addressBox = address->parentWidget();
    m_address = makeField(QStringLiteral("Straße und Hausnummer"), addressBox);
    address->addWidget(m_address);
    auto* placeRow = new QHBoxLayout;
    placeRow->setSpacing(8);
    m_postalCode = makeField(QStringLiteral("PLZ"), addressBox);
    m_postalCode->setFixedWidth(postalCodeWidth);
    placeRow->addWidget(m_postalCode);
    m_city = makeField(QStringLiteral("Ort"), addressBox);
    placeRow->addWidget(m_city, 1);
    address->addLayout(placeRow);

    QVBoxLayout* contact = nullptr;
    stack->addWidget(makeGroup(QStringLiteral("Kontakt"), content, &contact));
    QWidget* contactBox = contact->parentWidget();
    m_email = makeField(QStringLiteral("E-Mail"), contactBox);
    contact->addWidget(m_email);
    m_phone = makeField(QStringLiteral("Telefon"), contactBox);
    contact->addWidget(m_phone);

    auto* buttons = new QHBoxLayout;
    m_saveButton = new ProminentButton(isEditing() ? QStringLiteral("Aktualisieren")
                                                   : QStringLiteral("Hinzufügen"),
                                       false, content);
    m_saveButton->setMinimumWidth(saveButtonMinimumWidth);
    if (isEditing()) {
        m_deleteButton = new PlainButton(QStringLiteral("Löschen"), SystemColor::red, content);
        m_deleteButton->setSymbol(QStringLiteral("trash"));
        m_deleteButton->setAccessibleName(QStringLiteral("Löschen"));
        connect(m_deleteButton, &QAbstractButton::clicked, this,
                &CustomerEditView::confirmDeletion);
        buttons->addWidget(m_deleteButton);
        buttons->addStretch(1);
        buttons->addWidget(m_saveButton);
    } else {
        buttons->addStretch(1);
        buttons->addWidget(m_saveButton);
        buttons->addStretch(1);
    }
    stack->addLayout(buttons);
    stack->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    connect(m_name, &QLineEdit::textChanged, this, &CustomerEditView::updateSaveEnabled);
    connect(m_saveButton, &QAbstractButton::clicked, this, &CustomerEditView::saveCustomer);
    updateSaveEnabled();
    m_firstName->setFocus();
}

void CustomerEditView::fill(const Customer& customer) {
    m_firstName->setText(customer.firstName);
    m_name->setText(customer.name);
    m_gender->setCurrentIndex(indexOf(customer.gender));
    m_company->setText(customer.company);
    m_address->setText(customer.address);
    m_postalCode->setText(customer.postalCode);
    m_city->setText(customer.city);
    m_email->setText(customer.email);
    m_phone->setText(customer.phone);
    m_taxId->setText(customer.taxId);
    // Long values are read from their start.
    for (QLineEdit* field : {m_firstName, m_name, m_company, m_address, m_postalCode, m_city,
                             m_email, m_phone, m_taxId}) {
        field->setCursorPosition(0);
    }
}

Gender CustomerEditView::gender() const {
    return allGenders.at(m_gender->currentIndex());
}

QAbstractButton* CustomerEditView::genderButton(Gender gender) const {
    return m_gender->segment(indexOf(gender));
}

void CustomerEditView::showEvent(QShowEvent* event) {
    Sheet::showEvent(event);
    m_firstName->setFocus();
}

void CustomerEditView::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (m_saveButton->isEnabled()) {
            saveCustomer();
        }
        return;
    }
    Sheet::keyPressEvent(event);
}

void CustomerEditView::updateSaveEnabled() {
    // Exactly as typed: a surname of one blank is a surname.
    m_saveButton->setEnabled(!m_name->text().isEmpty());
}

void CustomerEditView::saveCustomer() {
    if (m_name->text().isEmpty()) {
        return;
    }
    Customer customer;
    customer.id = m_customerId.value_or(QUuid::createUuid());
    customer.firstName = m_firstName->text();
    customer.name = m_name->text();
    customer.gender = gender();
    customer.company = m_company->text();
    customer.address = m_address->text();
    customer.postalCode = m_postalCode->text();
    customer.city = m_city->text();
    customer.email = m_email->text();
    customer.phone = m_phone->text();
    customer.taxId = m_taxId->text();
    if (isEditing()) {
        // A customer removed meanwhile stays removed: nothing matches its id.
        m_timeStore.updateCustomer(customer);
    } else {
        QList<Customer> customers = m_timeStore.customers();
        customers.append(customer);
        m_timeStore.setCustomers(customers);
        m_timeStore.saveCustomers();
    }
    accept();
}

void CustomerEditView::confirmDeletion() {
    MessageBox::confirmDestructive(
        this, QStringLiteral("Kunden löschen?"),
        QStringLiteral("Möchten Sie diesen Kunden wirklich löschen? Diese Aktion kann nicht "
                       "rückgängig gemacht werden."),
        [this] {
            deleteCustomer();
            accept();
        });
}

void CustomerEditView::deleteCustomer() {
    if (!m_customerId) {
        return;
    }
    const QList<Customer>& customers = m_timeStore.customers();
    for (qsizetype i = 0; i < customers.size(); ++i) {
        if (customers.at(i).id == *m_customerId) {
            m_timeStore.deleteCustomer(int(i));
            return;
        }
    }
}
