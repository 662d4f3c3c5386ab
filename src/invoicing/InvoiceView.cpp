#include "invoicing/InvoiceView.h"

#include "invoicing/InvoiceCard.h"
#include "invoicing/InvoiceEntriesCard.h"
#include "invoicing/ManualEntryCard.h"
#include "invoicing/SaveNoteView.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

constexpr int standardSpacing = 12;

QWidget* insetHorizontally(QWidget* inner, int inset, QWidget* parent) {
    auto* outer = new QWidget(parent);
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(inset, 0, inset, 0);
    layout->addWidget(inner);
    return outer;
}

QToolButton* symbolTextButton(const QString& text, const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(text);
    button->setIcon(Icons::icon(symbol, CustomStyles::color(parent, SystemColor::accent), 14));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFont(CustomStyles::font(TextStyle::subheadline));
    return button;
}

QString pickerText(const Customer& customer) {
    return customer.company.isEmpty() ? customer.name
                                      : customer.name + QStringLiteral(" - ") + customer.company;
}

} // namespace

InvoiceView::InvoiceView(TimeTrackingStore& timeStore, int projectIndex, QWidget* parent)
    : Sheet(parent)
    , m_timeStore(timeStore)
    , m_projectIndex(projectIndex) {
    setWindowTitle(QStringLiteral("Rechnung erstellen"));
    setMinimumSize(minimumSheetSize);
    resize(minimumSheetSize);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(makeHeader());

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setSpacing(20);
    stack->setContentsMargins(0, standardSpacing, 0, 100);

    auto* cards = new QWidget(content);
    auto* cardStack = new QVBoxLayout(cards);
    cardStack->setContentsMargins(standardSpacing, 0, standardSpacing, 0);
    cardStack->setSpacing(standardSpacing);
    cardStack->addWidget(insetHorizontally(makeCustomerCard(), standardSpacing, cards));
    cardStack->addWidget(insetHorizontally(makeNotesCard(), standardSpacing, cards));
    m_manualCard = new ManualEntryCard(Clock::now(), cards);
    cardStack->addWidget(insetHorizontally(m_manualCard, standardSpacing, cards));
    stack->addWidget(cards);

    m_entriesCard = new InvoiceEntriesCard(content);
    stack->addWidget(insetHorizontally(m_entriesCard, standardSpacing, content));
    stack->addStretch(1);
    m_scroll->setWidget(content);
    frame->addWidget(m_scroll, 1);

    connect(m_manualCard, &ManualEntryCard::addRequested, this, &InvoiceView::addManualEntry);
    InvoiceEntriesModel* model = m_entriesCard->model();
    connect(model, &InvoiceEntriesModel::toggleRequested, this, &InvoiceView::toggleEntry);
    connect(model, &InvoiceEntriesModel::deleteRequested, this, &InvoiceView::deleteEntry);
    connect(m_entriesCard->selectAllButton(), &QAbstractButton::clicked, this,
            &InvoiceView::selectAll);
    connect(m_entriesCard->deselectAllButton(), &QAbstractButton::clicked, this,
            &InvoiceView::deselectAll);
    connect(m_entriesCard->createButton(), &QAbstractButton::clicked, this,
            &InvoiceView::createIfEnabled);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &InvoiceView::createIfEnabled);
    }

    connect(&m_timeStore, &TimeTrackingStore::changed, this, &InvoiceView::onStoreChanged);
    connect(&m_timeStore, &TimeTrackingStore::tick, this, &InvoiceView::onTick);
    onStoreChanged();
}

InvoiceView::~InvoiceView() = default;

QWidget* InvoiceView::makeHeader() {
    auto* header = new QWidget(this);
    header->setBackgroundRole(CustomStyles::role(SystemColor::windowBackground));
    header->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(standardSpacing, standardSpacing, standardSpacing, standardSpacing);
    m_title = new QLabel(header);
    m_title->setTextFormat(Qt::PlainText);
    CustomStyles::setTextStyle(m_title, TextStyle::title);
    // A long project name gives way to the button.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    m_closeButton = new QPushButton(QStringLiteral("Schließen"), header);
    m_closeButton->setAutoDefault(false);
    connect(m_closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
    row->addWidget(m_closeButton);
    return header;
}

QWidget* InvoiceView::makeCustomerCard() {
    auto* card = new InvoiceCard(standardSpacing, standardSpacing);
    auto* heading = new QLabel(QStringLiteral("Kundenauswahl"), card);
    CustomStyles::setTextStyle(heading, TextStyle::headline);
    heading->setContentsMargins(0, 0, 0, 4);
    card->stack()->addWidget(heading);

    m_noCustomersPart = new QWidget(card);
    auto* none = new QVBoxLayout(m_noCustomersPart);
    none->setContentsMargins(0, 0, 0, 0);
    none->setSpacing(standardSpacing + 4);
    m_noCustomers = new QLabel(
        QStringLiteral("Keine Kunden vorhanden. Bitte zuerst Kunden anlegen."), m_noCustomersPart);
    m_noCustomers->setWordWrap(true);
    CustomStyles::setTextColor(m_noCustomers, SystemColor::secondary);
    none->addWidget(m_noCustomers);
    m_openCustomers = new QPushButton(QStringLiteral("Kundenverwaltung öffnen"), m_noCustomersPart);
    m_openCustomers->setAutoDefault(false);
    connect(m_openCustomers, &QAbstractButton::clicked, this, &InvoiceView::openCustomerManagement);
    none->addWidget(m_openCustomers, 0, Qt::AlignLeft);
    card->stack()->addWidget(m_noCustomersPart);

    m_customersPart = new QWidget(card);
    auto* some = new QVBoxLayout(m_customersPart);
    some->setContentsMargins(0, 0, 0, 0);
    some->setSpacing(standardSpacing);
    auto* pickerRow = new QHBoxLayout;
    pickerRow->setSpacing(8);
    auto* pickerLabel = new QLabel(QStringLiteral("Kunde auswählen"), m_customersPart);
    pickerRow->addWidget(pickerLabel);
    m_customerPicker = new QComboBox(m_customersPart);
    m_customerPicker->setAccessibleName(QStringLiteral("Kunde auswählen"));
    m_customerPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_customerPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pickerLabel->setBuddy(m_customerPicker);
    pickerRow->addWidget(m_customerPicker, 1);
    some->addLayout(pickerRow);
    connect(m_customerPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_fillingPicker) {
            return;
        }
        const QVariant id = m_customerPicker->itemData(index);
        setSelectedCustomerId(id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt);
    });

    m_customerBox = new QWidget(m_customersPart);
    auto* box = new QVBoxLayout(m_customerBox);
    box->setContentsMargins(0, 8, 0, 0);
    box->setSpacing(8);
    auto* boxTitle = new QLabel(QStringLiteral("Kundeninformationen:"), m_customerBox);
    CustomStyles::setTextStyle(boxTitle, TextStyle::subheadline);
    CustomStyles::setTextColor(boxTitle, SystemColor::secondary);
    box->addWidget(boxTitle);
    auto* address = new TintedBox(0.1, 4, TintedBox::Style::filled, m_customerBox);
    auto* addressLayout = new QVBoxLayout(address);
    addressLayout->setContentsMargins(8, 8, 8, 8);
    m_customerAddress = new QLabel(address);
    m_customerAddress->setTextFormat(Qt::PlainText);
    m_customerAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addressLayout->addWidget(m_customerAddress);
    box->addWidget(address);
    some->addWidget(m_customerBox);

    auto* numberRow = new QHBoxLayout;
    numberRow->setContentsMargins(0, 4, 0, 0);
    numberRow->setSpacing(8);
    numberRow->addWidget(new QLabel(QStringLiteral("Rechnungsnummer:"), m_customersPart));
    m_invoiceNumber = new QLineEdit(m_customersPart);
    m_invoiceNumber->setAccessibleName(QStringLiteral("Rechnungsnummer"));
    m_invoiceNumber->setMaximumWidth(200);
    numberRow->addWidget(m_invoiceNumber, 1);
    numberRow->addStretch(1);
    some->addLayout(numberRow);
    card->stack()->addWidget(m_customersPart);
    return card;
}

QWidget* InvoiceView::makeNotesCard() {
    auto* card = new InvoiceCard(standardSpacing, standardSpacing);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(8);
    auto* heading = new QLabel(QStringLiteral("Zusätzliche Hinweise"), card);
    CustomStyles::setTextStyle(heading, TextStyle::headline);
    row->addWidget(heading);
    row->addStretch(1);

    m_savedNotesButton = symbolTextButton(QStringLiteral("Gespeicherte Notizen"),
                                          QStringLiteral("text.badge.checkmark"), card);
    m_savedNotesButton->setPopupMode(QToolButton::InstantPopup);
    m_savedNotesMenu = new QMenu(m_savedNotesButton);
    m_savedNotesButton->setMenu(m_savedNotesMenu);
    m_deleteNoteAction = new QAction(
        Icons::icon(QStringLiteral("trash"), CustomStyles::color(card, SystemColor::primary), 14),
        QStringLiteral("Ausgewählte Notiz löschen"), this);
    connect(m_deleteNoteAction, &QAction::triggered, this, &InvoiceView::deleteSelectedNote);
    row->addWidget(m_savedNotesButton);

    m_saveNoteButton = symbolTextButton(QStringLiteral("Speichern"),
                                        QStringLiteral("square.and.arrow.down"), card);
    connect(m_saveNoteButton, &QAbstractButton::clicked, this, &InvoiceView::showSaveNoteSheet);
    row->addWidget(m_saveNoteButton);
    card->stack()->addLayout(row);

    auto* outline = new TintedBox(0.3, 4, TintedBox::Style::outlined, card);
    auto* outlineLayout = new QVBoxLayout(outline);
    outlineLayout->setContentsMargins(1, 1, 1, 1);
    m_notes = new QPlainTextEdit(outline);
    m_notes->setFrameShape(QFrame::NoFrame);
    m_notes->setAccessibleName(QStringLiteral("Zusätzliche Hinweise"));
    m_notes->setTabChangesFocus(true);
    outlineLayout->addWidget(m_notes);
    outline->setFixedHeight(80);
    card->stack()->addWidget(outline);
    connect(m_notes, &QPlainTextEdit::textChanged, this,
            [this] { m_saveNoteButton->setEnabled(!additionalNotes().trimmed().isEmpty()); });
    m_saveNoteButton->setEnabled(false);
    return card;
}

bool InvoiceView::hasProject() const {
    return m_projectIndex >= 0 && m_projectIndex < m_timeStore.projects().size();
}

Project InvoiceView::project() const {
    return projectAtIndexOrPlaceholder(m_timeStore.projects(), m_projectIndex);
}

void InvoiceView::setSelectedCustomerId(const std::optional<QUuid>& id) {
    m_selectedCustomerId = id;
    int index = 0;
    if (id) {
        const auto& customers = m_timeStore.customers();
        for (qsizetype i = 0; i < customers.size(); ++i) {
            if (customers[i].id == *id) {
                index = int(i) + 1;
                break;
            }
        }
    }
    if (m_customerPicker->currentIndex() != index) {
        m_fillingPicker = true;
        m_customerPicker->setCurrentIndex(index);
        m_fillingPicker = false;
    }
    refreshCustomerBox();
    refreshTotals();
}

QString InvoiceView::invoiceNumber() const {
    return m_invoiceNumber->text();
}

QString InvoiceView::additionalNotes() const {
    return m_notes->toPlainText();
}

std::optional<Customer> InvoiceView::selectedCustomer() const {
    if (!m_selectedCustomerId) {
        return std::nullopt;
    }
    for (const Customer& customer : m_timeStore.customers()) {
        if (customer.id == *m_selectedCustomerId) {
            return customer;
        }
    }
    return std::nullopt;
}

void InvoiceView::openCustomerManagement() {
    reject();
    NotificationCenter::defaultCenter().post(openCustomerManagementNotification);
}

void InvoiceView::chooseSavedNote(const QUuid& id) {
    for (const SavedNote& note : m_timeStore.savedNotes()) {
        if (note.id == id) {
            m_notes->setPlainText(note.content);
            m_selectedNoteId = id;
            m_deleteNoteAction->setEnabled(true);
            return;
        }
    }
}

void InvoiceView::deleteSelectedNote() {
    if (!m_selectedNoteId) {
        return;
    }
    const QUuid id = *m_selectedNoteId;
    m_timeStore.deleteSavedNote(id);
    m_selectedNoteId.reset();
    m_deleteNoteAction->setEnabled(false);
}

bool InvoiceView::showingSaveNoteSheet() const {
    return !m_saveNoteSheet.isNull();
}

SaveNoteView* InvoiceView::saveNoteSheet() const {
    return m_saveNoteSheet.data();
}

void InvoiceView::showSaveNoteSheet() {
    if (additionalNotes().trimmed().isEmpty() || m_saveNoteSheet) {
        return;
    }
    m_noteNameToSave.clear();
    m_saveNoteSheet = new SaveNoteView(m_timeStore, additionalNotes(), m_noteNameToSave, this);
    m_saveNoteSheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_saveNoteSheet, &SaveNoteView::noteNameToSaveChanged, this,
            [this](const QString& name) { m_noteNameToSave = name; });
    m_saveNoteSheet->open();
}

void InvoiceView::showEvent(QShowEvent* event) {
    Sheet::showEvent(event);
    if (!event->spontaneous()) {
        initializeEntryStatuses();
        if (m_invoiceNumber->isVisibleTo(this)) {
            m_customerPicker->setFocus(Qt::OtherFocusReason);
        }
    }
}

void InvoiceView::onStoreChanged() {
    const Project current = project();
    const QString title = QStringLiteral("Rechnung erstellen: ") + current.name;
    if (m_title->text() != title) {
        m_title->setText(title);
    }
    refreshCustomers();
    refreshSavedNotes();
    m_entriesCard->setHourlyRate(current.hourlyRate);
    refreshTotals();
}

void InvoiceView::refreshCustomers() {
    const QList<Customer>& customers = m_timeStore.customers();
    if (m_customersBuilt && customers == m_shownCustomers) {
        refreshCustomerBox();
        return;
    }
    m_customersBuilt = true;
    m_shownCustomers = customers;
    m_noCustomersPart->setVisible(customers.isEmpty());
    m_customersPart->setVisible(!customers.isEmpty());
    m_fillingPicker = true;
    m_customerPicker->clear();
    m_customerPicker->addItem(QStringLiteral("Bitte auswählen"));
    for (const Customer& customer : customers) {
        m_customerPicker->addItem(pickerText(customer), customer.id);
    }
    m_fillingPicker = false;
    // The picker shows the chosen customer, or "Bitte auswählen" when the id
    // names none; the choice itself stays as it was.
    setSelectedCustomerId(m_selectedCustomerId);
}

void InvoiceView::refreshCustomerBox() {
    const std::optional<Customer> customer = selectedCustomer();
    if (customer) {
        m_customerAddress->setText(customer->formattedAddress());
    }
    m_customerBox->setVisible(customer.has_value());
}

void InvoiceView::refreshSavedNotes() {
    const QList<SavedNote>& notes = m_timeStore.savedNotes();
    if (m_notesBuilt && notes == m_shownNotes) {
        return;
    }
    m_notesBuilt = true;
    m_shownNotes = notes;
    m_savedNotesButton->setVisible(!notes.isEmpty());
    m_savedNotesMenu->clear();
    for (const SavedNote& note : notes) {
        QString title = note.name;
        // A name is shown as typed, "&" included.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QUuid id = note.id;
        m_savedNotesMenu->addAction(title, this, [this, id] { chooseSavedNote(id); });
    }
    m_savedNotesMenu->addSeparator();
    m_savedNotesMenu->addAction(m_deleteNoteAction);
    m_deleteNoteAction->setEnabled(m_selectedNoteId.has_value());
}
