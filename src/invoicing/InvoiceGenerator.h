#pragma once

#include "store/Project.h"

#include <QByteArray>

class PdfDocument;

// The time record of one project: an A4 PDF of every finished entry, newest
// first, with totals and the sender's bank data from UserProfile::shared().
// Holds no state.
class InvoiceGenerator {
public:
    // The finished PDF; empty when no document could be made.
    static QByteArray generateInvoice(const Project& project);

    // Draws every page into `document` (begun here, left open at the last page).
    static void drawTimeRecord(PdfDocument& document, const Project& project);
};
