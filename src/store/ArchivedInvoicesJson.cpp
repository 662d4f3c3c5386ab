#include "store/ArchivedInvoice.h"
#include "store/JsonLists.h"
#include "store/RecordsJson.h"

namespace {

ArchivedInvoice decodeInvoice(Json::ObjectReader& object) {
    ArchivedInvoice invoice;
    invoice.id = object.uuid("id");
    invoice.invoiceNumber = object.string("invoiceNumber");
    invoice.date = object.date("date");
    invoice.customerName = object.optionalString("customerName");
    const auto ids = object.member("entryIDs");
    if (!ids) {
        return invoice;
    }
    Json::Reader& reader = object.reader();
    const Json::Path idsPath = object.pathOf("entryIDs");
    reader.forEach(*ids, idsPath, [&](Json::Element element, const Json::Path& path) {
        std::string_view text;
        if (element.get_string().get(text) != simdjson::SUCCESS) {
            reader.fail(path, QStringLiteral("expected a UUID string"));
            return;
        }
        const auto id = Json::parseUuid(text);
        if (!id) {
            reader.fail(path, QStringLiteral("\"%1\" is not a valid UUID")
                                  .arg(QString::fromUtf8(text.data(), qsizetype(text.size()))));
            return;
        }
        invoice.entryIDs.append(*id);
    });
    return invoice;
}

void encodeInvoice(Json::Encoder& encoder, const ArchivedInvoice& invoice) {
    encoder.startObject();
    encoder.key("id");
    encoder.uuid(invoice.id);
    encoder.key("invoiceNumber");
    encoder.string(invoice.invoiceNumber);
    encoder.key("date");
    encoder.date(invoice.date);
    if (invoice.customerName) {
        encoder.key("customerName");
        encoder.string(*invoice.customerName);
    }
    encoder.key("entryIDs");
    encoder.startArray();
    for (const QUuid& id : invoice.entryIDs) {
        encoder.uuid(id);
    }
    encoder.endArray();
    encoder.endObject();
}

} // namespace

std::optional<QList<ArchivedInvoice>> decodeArchivedInvoices(const QByteArray& json,
                                                             QString* error) {
    return JsonLists::decode<ArchivedInvoice>(json, error, decodeInvoice);
}

void writeArchivedInvoices(Json::Encoder& encoder, const QList<ArchivedInvoice>& invoices) {
    JsonLists::write(encoder, invoices, encodeInvoice);
}

// Compact: the archive is the one collection written without layout.
std::optional<QByteArray> encodeArchivedInvoices(const QList<ArchivedInvoice>& invoices,
                                                 QString* error) {
    Json::Encoder encoder(false);
    writeArchivedInvoices(encoder, invoices);
    return JsonLists::finish(encoder, error);
}
