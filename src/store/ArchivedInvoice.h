#pragma once

#include "platform/Date.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// The record of an issued invoice. Equal when every field is equal.
struct ArchivedInvoice {
    QUuid id;
    QString invoiceNumber;
    Date date; // when it was archived
    std::optional<QString> customerName;
    QList<QUuid> entryIDs;

    friend bool operator==(const ArchivedInvoice&, const ArchivedInvoice&) = default;
};

// "archivedInvoices.json" is written compact.
std::optional<QList<ArchivedInvoice>> decodeArchivedInvoices(const QByteArray& json,
                                                             QString* error);
std::optional<QByteArray> encodeArchivedInvoices(const QList<ArchivedInvoice>& invoices,
                                                 QString* error);
