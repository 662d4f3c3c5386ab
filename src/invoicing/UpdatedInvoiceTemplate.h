#pragma once

#include "store/Customer.h"
#include "store/Project.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class PdfDocument;

// The invoice: an A4 PDF for chosen entries of one project, addressed to a
// customer or to no one, with the sender's data from UserProfile::shared().
// Holds no state.
class UpdatedInvoiceTemplate {
public:
    // The finished PDF; empty when no document could be made.
    static QByteArray generateInvoice(const Project& project,
                                      const std::optional<Customer>& customer,
                                      const QString& invoiceNumber,
                                      const QList<TimeEntry>& selectedEntries,
                                      const QString& additionalNotes);

    // Draws every page into `document` (begun here, left open at the last page),
    // so the same pages can be drawn into images.
    static void drawInvoice(PdfDocument& document, const Project& project,
                            const std::optional<Customer>& customer, const QString& invoiceNumber,
                            const QList<TimeEntry>& selectedEntries,
                            const QString& additionalNotes);
};
