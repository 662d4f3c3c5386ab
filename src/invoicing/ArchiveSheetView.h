#pragma once

#include "invoicing/InvoiceArchive.h"
#include "ui/Sheet.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <optional>

class ArchiveInvoiceRow;
class QScrollArea;
class QVBoxLayout;
class SymbolButton;
class TimeTrackingStore;

// The archive of issued invoices, a 400 × 600 sheet: one section per month
// (newest first), one expandable row per invoice, deleting without asking.
// It reads and changes the one store it is given.
class ArchiveSheetView : public Sheet {
    Q_OBJECT
public:
    explicit ArchiveSheetView(TimeTrackingStore& timeStore, QWidget* parent = nullptr);
    ~ArchiveSheetView() override;

    QList<InvoiceArchive::MonthGroup> groupedInvoices() const;
    InvoiceArchive::EntryInfo entryInfosFor(const ArchivedInvoice& invoice);

    // The month keys of the sections shown, top to bottom.
    QStringList sectionKeys() const;
    // The rows shown, top to bottom.
    QList<ArchiveInvoiceRow*> rows() const;
    ArchiveInvoiceRow* rowFor(const QUuid& id) const { return m_rows.value(id); }
    QWidget* sectionHead(const QString& key) const { return m_sectionHeads.value(key); }
    SymbolButton* closeButton() const { return m_closeButton; }
    QScrollArea* list() const { return m_list; }

private:
    void storeChanged();
    void rebuild();
    void removeRows(const QList<QUuid>& gone);
    const InvoiceArchive::EntryIndex& index();
    QList<QUuid> archivedIds() const;

    TimeTrackingStore& m_timeStore;
    SymbolButton* m_closeButton;
    QScrollArea* m_list;
    QWidget* m_listContent;
    QVBoxLayout* m_listLayout;
    // Made when first needed after an opening or a change of the store.
    std::optional<InvoiceArchive::EntryIndex> m_index;
    QList<QUuid> m_shownIds;
    QHash<QUuid, ArchiveInvoiceRow*> m_rows;
    QHash<QString, QWidget*> m_sectionHeads;
};
