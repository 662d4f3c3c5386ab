// The invoice sheet's billing list, its totals, manual entries and the
// creation of the invoice.
#include "invoicing/InvoiceView.h"

#include "invoicing/FileNames.h"
#include "invoicing/InvoiceAmounts.h"
#include "invoicing/InvoiceEntriesCard.h"
#include "invoicing/ManualEntryCard.h"
#include "invoicing/PdfFileExport.h"
#include "invoicing/SaveNoteView.h"
#include "invoicing/UpdatedInvoiceTemplate.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Formatting.h"
#include "store/TimeTrackingStore.h"
#include "ui/FileDialog.h"

#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QTimer>

const QList<InvoiceEntryStatus>& InvoiceView::entryStatuses() const {
    return m_entriesCard->model()->statuses();
}

QList<InvoiceEntryStatus> InvoiceView::selectedEntries() const {
    QList<InvoiceEntryStatus> selected;
    for (const InvoiceEntryStatus& status : entryStatuses()) {
        if (status.isSelected) {
            selected.append(status);
        }
    }
    return selected;
}

double InvoiceView::totalTime() const {
    const Date now = Clock::now();
    double total = 0;
    for (const InvoiceEntryStatus& status : entryStatuses()) {
        if (status.isSelected) {
            total += status.entry.span(now);
        }
    }
    return total;
}

double InvoiceView::totalAmount() const {
    // Priced as the document and the archive price it, so all three agree.
    const std::optional<double> rate = project().hourlyRate;
    const Date now = Clock::now();
    double total = 0;
    for (const InvoiceEntryStatus& status : entryStatuses()) {
        if (status.isSelected) {
            total += InvoiceAmounts::rowAmount(status.entry, rate, now);
        }
    }
    return InvoiceAmounts::roundedToCents(total);
}

bool InvoiceView::canCreateInvoice() const {
    const bool anySelected =
        std::any_of(entryStatuses().cbegin(), entryStatuses().cend(),
                    [](const InvoiceEntryStatus& status) { return status.isSelected; });
    if (!anySelected) {
        return false;
    }
    return m_selectedCustomerId.has_value() || m_timeStore.customers().isEmpty();
}

QString InvoiceView::proposedFileName() const {
    return proposedInvoiceFileName(project().name, Clock::now());
}

void InvoiceView::initializeEntryStatuses() {
    // The ticks of entries that are still there are kept.
    QHash<QUuid, bool> ticks;
    for (const InvoiceEntryStatus& status : entryStatuses()) {
        ticks.insert(status.id, status.isSelected);
    }
    const Project current = project();
    QList<InvoiceEntryStatus> statuses;
    statuses.reserve(current.entries.size());
    for (const TimeEntry& entry : current.entries) {
        statuses.append({entry.id, entry, ticks.value(entry.id, false), entry.isInvoiced});
    }
    m_entriesCard->model()->setStatuses(std::move(statuses));
    refreshTotals();
}

void InvoiceView::toggleEntry(const QUuid& id, bool selected) {
    if (m_entriesCard->model()->setSelected(id, selected)) {
        refreshTotals();
    }
}

void InvoiceView::deleteEntry(const QUuid& id) {
    if (!hasProject()) {
        return;
    }
    m_timeStore.deleteEntry(project().id, id);
    m_entriesCard->model()->removeStatus(id);
    refreshTotals();
}

void InvoiceView::selectAll() {
    m_entriesCard->model()->setAllSelected(true);
    refreshTotals();
}

void InvoiceView::deselectAll() {
    m_entriesCard->model()->setAllSelected(false);
    refreshTotals();
}

void InvoiceView::addManualEntry() {
    if (!hasProject()) {
        return;
    }
    const QUuid projectId = project().id;
    const TimeEntry entry = m_manualCard->makeEntry(projectId);
    m_timeStore.addManualEntry(projectId, entry);
    m_entriesCard->model()->appendStatus({entry.id, entry, false, false});
    m_manualCard->reset();
    refreshTotals();
}

void InvoiceView::createIfEnabled() {
    if (m_entriesCard->createButton()->isEnabled()) {
        createInvoice();
    }
}

void InvoiceView::createInvoice() {
    if (!hasProject()) {
        return;
    }
    const QUuid projectId = project().id;
    QList<QUuid> ids;
    for (const InvoiceEntryStatus& status : selectedEntries()) {
        ids.append(status.id);
    }
    m_timeStore.markEntriesInvoiced(projectId, ids);
    m_entriesCard->model()->markInvoiced(QSet<QUuid>(ids.cbegin(), ids.cend()));
    exportInvoicePDF();
    std::optional<QString> customerName;
    if (const auto customer = selectedCustomer()) {
        customerName = customer->name;
    }
    QList<QUuid> archived;
    for (const InvoiceEntryStatus& status : selectedEntries()) {
        archived.append(status.id);
    }
    m_timeStore.addArchivedInvoice(invoiceNumber(), customerName, archived);
}

void InvoiceView::exportInvoicePDF() {
    // Over the sheet while it is shown; a panel of its own otherwise.
    QWidget* host = isVisible() ? this : nullptr;
    QPointer<InvoiceView> self(this);
    FileDialog::getSaveFileName(
        host, QStringLiteral("Rechnung als PDF exportieren"), proposedFileName(),
        QStringLiteral("PDF-Dokument (*.pdf)"), [self](const QString& path) {
            if (!self) {
                return;
            }
            // The document is made once the panel is answered, after the
            // invoice has been marked and archived.
            QTimer::singleShot(0, self.data(), [self, path] { self->writeInvoicePDF(path); });
        });
}

void InvoiceView::writeInvoicePDF(const QString& path) {
    PdfFileExport::write(isVisible() ? this : nullptr, path, generateInvoicePDF());
}

QByteArray InvoiceView::generateInvoicePDF() const {
    const Project current = project();
    const std::optional<Customer> customer = selectedCustomer();
    Console::printLine(
        QStringLiteral("Generiere Rechnung mit UpdatedInvoiceTemplate für Projekt: ") +
        current.name + QStringLiteral(", Kunde: ") +
        (customer ? customer->name : QStringLiteral("keiner")));
    QList<TimeEntry> entries;
    for (const InvoiceEntryStatus& status : selectedEntries()) {
        entries.append(status.entry);
    }
    return UpdatedInvoiceTemplate::generateInvoice(current, customer, invoiceNumber(), entries,
                                                   additionalNotes());
}

void InvoiceView::onTick() {
    if (!isVisible()) {
        return;
    }
    InvoiceEntriesModel* model = m_entriesCard->model();
    if (model->hasOpenEntries()) {
        model->advanceClock();
        refreshTotals();
    }
}

void InvoiceView::refreshTotals() {
    qsizetype count = 0;
    for (const InvoiceEntryStatus& status : entryStatuses()) {
        count += status.isSelected ? 1 : 0;
    }
    const QString time = Formatting::durationInUnits(totalTime(), Formatting::Units::HoursMinutes,
                                                     Formatting::UnitsStyle::Abbreviated, false)
                             .value_or(QStringLiteral("0h 0m"));
    // Without locale, unlike the rows: 1234.50 €.
    const QString amount = QString::asprintf("%.2f €", totalAmount());
    m_entriesCard->setTotals(count, time, amount);
    m_entriesCard->createButton()->setEnabled(canCreateInvoice());
}
