#include "customers/CustomerView.h"

#include "customers/CustomerCardColumn.h"
#include "customers/CustomerEditView.h"
#include "customers/CustomerRowView.h"
#include "customers/SheetParts.h"
#include "store/TimeTrackingStore.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMultiHash>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {
constexpr int sheetMinimumWidth = 500;
constexpr int sheetMinimumHeight = 600;
constexpr int standardPadding = 16;
} // namespace

CustomerView::CustomerView(TimeTrackingStore& timeStore, QWidget* parent)
    : Sheet(parent)
    , m_timeStore(timeStore) {
    setWindowTitle(QStringLiteral("Kundenverwaltung"));
    setAccessibleName(QStringLiteral("Kundenverwaltung"));
    setMinimumSize(sheetMinimumWidth, sheetMinimumHeight);
    resize(sheetMinimumWidth, sheetMinimumHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(standardPadding, 8 + standardPadding / 2, standardPadding, 0);
    auto* title = new QLabel(QStringLiteral("Kundenverwaltung"), this);
    CustomStyles::setTextStyle(title, TextStyle::headline);
    header->addWidget(title);
    header->addStretch(1);
    header->setSpacing(8);
    m_newButton = new TintedPushButton(QStringLiteral("Neuer Kunde"), QStringLiteral("plus"),
                                       SystemColor::primary, this);
    m_newButton->setAutoDefault(false);
    connect(m_newButton, &QAbstractButton::clicked, this, &CustomerView::showNewCustomerForm);
    header->addWidget(m_newButton);
    m_closeButton = new TintedPushButton(
        QStringLiteral("Schließen"), QStringLiteral("xmark.circle"), SystemColor::primary, this);
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(m_closeButton);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addWidget(SheetParts::divider(this));
    layout->addSpacing(8);

    m_pages = new QStackedWidget(this);

    m_emptyState = new QWidget(m_pages);
    auto* empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(standardPadding, 0, standardPadding, 0);
    empty->setSpacing(16);
    empty->addStretch(1);
    auto* symbol = new SymbolView(QStringLiteral("person.crop.circle.badge.questionmark"), 48,
                                  SystemColor::secondary, m_emptyState);
    empty->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* emptyTitle = new QLabel(QStringLiteral("Keine Kunden vorhanden"), m_emptyState);
    CustomStyles::setTextStyle(emptyTitle, TextStyle::headline);
    empty->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    auto* emptyText = new QLabel(QStringLiteral("Erstellen Sie Kundenprofile, um diese bei der "
                                                "Rechnungserstellung auszuwählen."),
                                 m_emptyState);
    CustomStyles::setTextStyle(emptyText, TextStyle::subheadline);
    CustomStyles::setTextColor(emptyText, SystemColor::secondary);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    empty->addWidget(emptyText);
    m_firstCustomerButton =
        new ProminentButton(QStringLiteral("Ersten Kunden anlegen"), true, m_emptyState);
    connect(m_firstCustomerButton, &QAbstractButton::clicked, this,
            &CustomerView::showNewCustomerForm);
    empty->addWidget(m_firstCustomerButton, 0, Qt::AlignHCenter);
    empty->addStretch(1);
    m_pages->addWidget(m_emptyState);

    m_list = new QScrollArea(m_pages);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards = new CustomerCardColumn(m_list);
    m_list->setWidget(m_cards);
    m_pages->addWidget(m_list);
    layout->addWidget(m_pages, 1);

    connect(&m_timeStore, &TimeTrackingStore::changed, this, &CustomerView::storeChanged);
    refresh();
}

CustomerView::~CustomerView() = default;

void CustomerView::showEvent(QShowEvent* event) {
    if (m_stale) {
        refresh();
    }
    Sheet::showEvent(event);
}

void CustomerView::storeChanged() {
    // Hidden, it only notes the change and catches up when shown.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    refresh();
}

void CustomerView::refresh() {
    const QList<Customer>& customers = m_timeStore.customers();
    if (!m_stale && customers == m_shown) {
        return;
    }
    m_stale = false;
    m_shown = customers;

    // Cards of the same customers in the same places stay as they are (the
    // common case: one customer added, changed or removed).
    qsizetype same = 0;
    while (same < m_rows.size() && same < customers.size() &&
           m_rows.at(same)->customer().id == customers.at(same).id) {
        m_rows.at(same)->setCustomer(customers.at(same));
        ++same;
    }
    QList<CustomerRowView*> rows = m_rows.first(same);
    rows.reserve(customers.size());
    QMultiHash<QUuid, CustomerRowView*> spare;
    for (qsizetype i = same; i < m_rows.size(); ++i) {
        spare.insert(m_rows.at(i)->customer().id, m_rows.at(i));
    }
    for (qsizetype i = same; i < customers.size(); ++i) {
        const Customer& customer = customers.at(i);
        CustomerRowView* row = nullptr;
        if (auto it = spare.find(customer.id); it != spare.end()) {
            row = it.value();
            spare.erase(it);
            row->setCustomer(customer);
        } else {
            row = new CustomerRowView(customer, m_cards);
            connect(row, &QAbstractButton::clicked, this,
                    [this, row] { showEditForm(row->customer()); });
        }
        rows.append(row);
    }
    qDeleteAll(spare);
    m_rows = std::move(rows);
    m_cards->setCards(m_rows);
    m_pages->setCurrentWidget(customers.isEmpty() ? m_emptyState : m_list);
}

// One form at a time.
void CustomerView::showNewCustomerForm() {
    if (!m_editView) {
        present(new CustomerEditView(m_timeStore, this));
    }
}

void CustomerView::showEditForm(const Customer& customer) {
    if (!m_editView) {
        present(new CustomerEditView(m_timeStore, customer, this));
    }
}

void CustomerView::present(CustomerEditView* form) {
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_editView = form;
    // Closed is done, even before the form is deleted.
    connect(form, &QDialog::finished, this, [this] { m_editView = nullptr; });
    form->open();
}
