#pragma once

#include "platform/Date.h"
#include "store/ArchivedInvoice.h"
#include "store/Project.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <utility>
#include <vector>

// What the invoice archive shows of its records: the month sections and the
// figures of one invoice. No widgets.
namespace InvoiceArchive {

// "%04d-%02d" of the year and month in the user's calendar and time zone.
QString monthKey(Date date);

// One section: a month key and its invoices in archive order.
using MonthGroup = std::pair<QString, QList<ArchivedInvoice>>;
// The invoices grouped by month key, keys in descending text order (newest first).
QList<MonthGroup> groupedInvoices(const QList<ArchivedInvoice>& invoices);

struct EntryInfo {
    int entryCount = 0;        // entries that still exist
    double totalDuration = 0;  // seconds, not rounded
    double amount = 0;         // sum of the rows rounded to the cent
    QString formattedDuration; // hours and minutes, abbreviated; "0h" when there is no text
    QString formattedEarnings; // de_DE currency; "0,00 €" when there is no text
};

// Every entry of every project by id, with the rate of the project its
// projectId names, so an invoice's figures are found without scanning all
// projects. Built once per opening or change of the store.
class EntryIndex {
public:
    EntryIndex() = default;
    explicit EntryIndex(const QList<Project>& projects);

    // The figures of `invoice`: ids of entries that no longer exist are
    // skipped; each entry counts at its own rate, else its project's, else
    // adds time but no money. Rows are priced as every invoice prices them.
    EntryInfo entryInfosFor(const ArchivedInvoice& invoice, Date now) const;

    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    // What pricing needs of an entry, without its texts.
    struct Indexed {
        Date startTime;
        std::optional<Date> endTime;
        std::optional<double> hourlyRate;
        std::optional<double> projectRate;
        qsizetype next = -1; // another entry of the same id (ids are not checked for uniqueness)
    };
    std::vector<Indexed> m_entries;
    QHash<QUuid, qsizetype> m_first;
};

} // namespace InvoiceArchive
