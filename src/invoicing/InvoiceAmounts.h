#pragma once

#include "store/TimeEntry.h"

#include <QList>
#include <optional>

// How an invoice prices its rows. Each row is rounded to the cent (half to
// even, as amounts are printed) and the total is the sum of the rounded rows,
// so a document's total always equals what its rows say. The invoice PDF, the
// invoice sheet and the archive price through these, so the three agree.
namespace InvoiceAmounts {

// `amount` rounded to whole cents, half to even; not finite stays as it is.
double roundedToCents(double amount);
// The rate that prices `entry`: its own, else the project's, else 0.
double rate(const TimeEntry& entry, std::optional<double> projectRate);
// One row: duration × rate / 3600, rounded to the cent.
double rowAmount(const TimeEntry& entry, std::optional<double> projectRate, Date now);
// Sum of the rows' rounded amounts.
double total(const QList<TimeEntry>& entries, std::optional<double> projectRate, Date now);

} // namespace InvoiceAmounts
