#include "store/Customer.h"
#include "store/JsonLists.h"
#include "store/RecordsJson.h"

namespace {

Customer decodeCustomer(Json::ObjectReader& object) {
    Customer customer;
    customer.id = object.uuid("id");
    customer.firstName = object.string("firstName");
    customer.name = object.string("name");
    const QString gender = object.string("gender");
    if (object.ok()) {
        if (const auto known = genderFromStoredText(gender)) {
            customer.gender = *known;
        } else {
            object.reader().fail(object.pathOf("gender"),
                                 QStringLiteral("\"%1\" is not a known gender").arg(gender));
        }
    }
    customer.company = object.string("company");
    customer.address = object.string("address");
    customer.postalCode = object.string("postalCode");
    customer.city = object.string("city");
    customer.email = object.string("email");
    customer.phone = object.string("phone");
    customer.taxId = object.string("taxId");
    return customer;
}

void encodeCustomer(Json::Encoder& encoder, const Customer& customer) {
    encoder.startObject();
    encoder.key("id");
    encoder.uuid(customer.id);
    encoder.key("firstName");
    encoder.string(customer.firstName);
    encoder.key("name");
    encoder.string(customer.name);
    encoder.key("gender");
    encoder.string(genderStoredText(customer.gender));
    encoder.key("company");
    encoder.string(customer.company);
    encoder.key("address");
    encoder.string(customer.address);
    encoder.key("postalCode");
    encoder.string(customer.postalCode);
    encoder.key("city");
    encoder.string(customer.city);
    encoder.key("email");
    encoder.string(customer.email);
    encoder.key("phone");
    encoder.string(customer.phone);
    encoder.key("taxId");
    encoder.string(customer.taxId);
    encoder.endObject();
}

} // namespace

std::optional<QList<Customer>> decodeCustomers(const QByteArray& json, QString* error) {
    return JsonLists::decode<Customer>(json, error, decodeCustomer);
}

void writeCustomers(Json::Encoder& encoder, const QList<Customer>& customers) {
    JsonLists::write(encoder, customers, encodeCustomer);
}

std::optional<QByteArray> encodeCustomers(const QList<Customer>& customers, QString* error) {
    Json::Encoder encoder(true);
    writeCustomers(encoder, customers);
    return JsonLists::finish(encoder, error);
}
