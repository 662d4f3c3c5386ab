#pragma once

#include "store/TimeEntry.h"

#include <QUuid>

// The billing-list state of one time entry of the invoice sheet; never saved.
// `entry` is a copy taken when the status was made.
struct InvoiceEntryStatus {
    QUuid id; // the entry's id
    TimeEntry entry;
    bool isSelected = false;
    // Invoiced when the status was made, or billed since by this sheet.
    bool isInvoiced = false;
};
