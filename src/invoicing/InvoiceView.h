#pragma once

#include "invoicing/InvoiceEntryStatus.h"
#include "store/Customer.h"
#include "store/Project.h"
#include "store/SavedNote.h"
#include "ui/Sheet.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <optional>

class InvoiceEntriesCard;
class ManualEntryCard;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class SaveNoteView;
class TimeTrackingStore;

// The sheet in which an invoice for one project is composed: customer and
// number, notes with saved notes, manual entries, the entries to bill with
// their totals, and "Rechnung erstellen". It finds its project by index at
// every read; an index that names no project shows the placeholder "Fehler",
// on which nothing that changes stored data runs. Everything that lasts goes
// through the store; the rest is dropped when the sheet closes.
class InvoiceView : public Sheet {
    Q_OBJECT
public:
    static constexpr QSize minimumSheetSize{600, 700};
    static inline const QString openCustomerManagementNotification =
        QStringLiteral("OpenCustomerManagement");

    InvoiceView(TimeTrackingStore& timeStore, int projectIndex, QWidget* parent = nullptr);
    ~InvoiceView() override;

    int projectIndex() const { return m_projectIndex; }
    bool hasProject() const;
    // The project at the index, or the placeholder "Fehler" without entries.
    Project project() const;

    // View state.
    const QList<InvoiceEntryStatus>& entryStatuses() const;
    std::optional<QUuid> selectedCustomerId() const { return m_selectedCustomerId; }
    void setSelectedCustomerId(const std::optional<QUuid>& id);
    QString invoiceNumber() const;
    QString additionalNotes() const;
    std::optional<QUuid> selectedNoteId() const { return m_selectedNoteId; }
    bool showingSaveNoteSheet() const;
    QString noteNameToSave() const { return m_noteNameToSave; }

    // Derived, afresh at every read.
    QList<InvoiceEntryStatus> selectedEntries() const;
    double totalTime() const;   // seconds
    double totalAmount() const; // euros, each row rounded to the cent
    // The first stored customer with the chosen id, or none.
    std::optional<Customer> selectedCustomer() const;
    bool canCreateInvoice() const;
    QString proposedFileName() const;

    // Actions.
    void initializeEntryStatuses();
    void toggleEntry(const QUuid& id, bool selected);
    void deleteEntry(const QUuid& id);
    void selectAll();
    void deselectAll();
    // Marks the ticked entries, offers the save panel, archives the invoice.
    void createInvoice();
    QByteArray generateInvoicePDF() const;
    void chooseSavedNote(const QUuid& id);
    void deleteSelectedNote();
    void showSaveNoteSheet();
    void addManualEntry();
    // Closes the sheet, then asks the project screen for the customer list.
    void openCustomerManagement();

    // The widgets, for tests.
    QLabel* titleLabel() const { return m_title; }
    QPushButton* closeButton() const { return m_closeButton; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QLabel* noCustomersLabel() const { return m_noCustomers; }
    QPushButton* openCustomersButton() const { return m_openCustomers; }
    QComboBox* customerPicker() const { return m_customerPicker; }
    QWidget* customerBox() const { return m_customerBox; }
    QLabel* customerAddressLabel() const { return m_customerAddress; }
    QLineEdit* invoiceNumberField() const { return m_invoiceNumber; }
    QToolButton* savedNotesButton() const { return m_savedNotesButton; }
    QMenu* savedNotesMenu() const { return m_savedNotesMenu; }
    QAction* deleteNoteAction() const { return m_deleteNoteAction; }
    QToolButton* saveNoteButton() const { return m_saveNoteButton; }
    QPlainTextEdit* notesEditor() const { return m_notes; }
    SaveNoteView* saveNoteSheet() const;
    ManualEntryCard* manualEntryCard() const { return m_manualCard; }
    InvoiceEntriesCard* entriesCard() const { return m_entriesCard; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeCustomerCard();
    QWidget* makeNotesCard();
    void exportInvoicePDF();
    void writeInvoicePDF(const QString& path);
    void onStoreChanged();
    void onTick();
    void refreshCustomers();
    void refreshCustomerBox();
    void refreshSavedNotes();
    void refreshTotals();
    void createIfEnabled();

    TimeTrackingStore& m_timeStore;
    const int m_projectIndex;
    std::optional<QUuid> m_selectedCustomerId;
    std::optional<QUuid> m_selectedNoteId;
    QString m_noteNameToSave;
    // What the picker and the menu were built from.
    QList<Customer> m_shownCustomers;
    QList<SavedNote> m_shownNotes;
    bool m_customersBuilt = false;
    bool m_notesBuilt = false;
    bool m_fillingPicker = false;

    QLabel* m_title = nullptr;
    QPushButton* m_closeButton = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_noCustomersPart = nullptr;
    QWidget* m_customersPart = nullptr;
    QLabel* m_noCustomers = nullptr;
    QPushButton* m_openCustomers = nullptr;
    QComboBox* m_customerPicker = nullptr;
    QWidget* m_customerBox = nullptr;
    QLabel* m_customerAddress = nullptr;
    QLineEdit* m_invoiceNumber = nullptr;
    QToolButton* m_savedNotesButton = nullptr;
    QMenu* m_savedNotesMenu = nullptr;
    QAction* m_deleteNoteAction = nullptr;
    QToolButton* m_saveNoteButton = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QPointer<SaveNoteView> m_saveNoteSheet;
    ManualEntryCard* m_manualCard = nullptr;
    InvoiceEntriesCard* m_entriesCard = nullptr;
};
