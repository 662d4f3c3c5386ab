#include "invoicing/InvoiceArchive.h"

#include "invoicing/InvoiceAmounts.h"
#include "platform/Formatting.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace InvoiceArchive {

QString monthKey(Date date) {
    const QDate day = date.toDateTime().date();
    return QString::asprintf("%04d-%02d", day.isValid() ? day.year() : 0,
                             day.isValid() ? day.month() : 0);
}

QList<MonthGroup> groupedInvoices(const QList<ArchivedInvoice>& invoices) {
    QMap<QString, QList<ArchivedInvoice>> byKey;
    for (const ArchivedInvoice& invoice : invoices) {
        byKey[monthKey(invoice.date)].append(invoice);
    }
    QList<MonthGroup> groups;
    groups.reserve(byKey.size());
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        groups.append({it.key(), it.value()});
    }
    std::reverse(groups.begin(), groups.end());
    return groups;
}

EntryIndex::EntryIndex(const QList<Project>& projects) {
    // An entry's rate comes from the first project its projectId names,
    // not from the project that holds it.
    QHash<QUuid, std::optional<double>> rates;
    qsizetype count = 0;
    for (const Project& project : projects) {
        if (!rates.contains(project.id)) {
            rates.insert(project.id, project.hourlyRate);
        }
        count += project.entries.size();
    }
    m_entries.reserve(size_t(count));
    m_first.reserve(count);
    for (const Project& project : projects) {
        for (const TimeEntry& entry : project.entries) {
            std::optional<double> projectRate;
            if (entry.projectId) {
                projectRate = rates.value(*entry.projectId);
            }
            const qsizetype position = qsizetype(m_entries.size());
            m_entries.push_back({entry.startTime, entry.endTime, entry.hourlyRate, projectRate});
            const auto it = m_first.constFind(entry.id);
            if (it == m_first.cend()) {
                m_first.insert(entry.id, position);
            } else {
                // Chained behind the first of its id.
                qsizetype last = it.value();
                while (m_entries[size_t(last)].next >= 0) {
                    last = m_entries[size_t(last)].next;
                }
                m_entries[size_t(last)].next = position;
            }
        }
    }
}

EntryInfo EntryIndex::entryInfosFor(const ArchivedInvoice& invoice, Date now) const {
    EntryInfo info;
    // An id listed twice still names its entry once.
    QSet<QUuid> seen;
    seen.reserve(invoice.entryIDs.size());
    for (const QUuid& id : invoice.entryIDs) {
        if (seen.contains(id)) {
            continue;
        }
        seen.insert(id);
        for (qsizetype at = m_first.value(id, -1); at >= 0; at = m_entries[size_t(at)].next) {
            const Indexed& indexed = m_entries[size_t(at)];
            TimeEntry entry;
            entry.startTime = indexed.startTime;
            entry.endTime = indexed.endTime;
            entry.hourlyRate = indexed.hourlyRate;
            ++info.entryCount;
            info.totalDuration += entry.span(now);
            info.amount += InvoiceAmounts::rowAmount(entry, indexed.projectRate, now);
        }
    }
    info.amount = InvoiceAmounts::roundedToCents(info.amount);
    info.formattedDuration =
        Formatting::durationInUnits(info.totalDuration, Formatting::Units::HoursMinutes,
                                    Formatting::UnitsStyle::Abbreviated, false)
            .value_or(QStringLiteral("0h"));
    info.formattedEarnings = Formatting::currency(info.amount);
    return info;
}

} // namespace InvoiceArchive
