#include "TestHome.h"

#include "platform/Clock.h"
#include "platform/Formatting.h"
#include "store/AppSettings.h"
#include "store/ArchivedInvoice.h"
#include "store/Customer.h"
#include "store/Project.h"
#include "store/SavedNote.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>
#include <limits>

// The JSON forms of the stored records, and the values derived from them.
class StoreJsonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Formatting::setTimeZone("Europe/Berlin"); }

    void projectsAccepted_data();
    void projectsAccepted();
    void projectsRejected_data();
    void projectsRejected();
    void rejectionSaysWhatAndWhere();
    void projectsWrittenWithoutAbsentKeys();
    void projectsWrittenInFull();
    void projectsRoundTripKeepsFractions();
    void projectsRoundTripKeepsManyTexts();
    void nonFiniteNumbersAreNotWritten_data();
    void nonFiniteNumbersAreNotWritten();

    void customersAccepted();
    void customersRejected_data();
    void customersRejected();
    void customersWritten();

    void savedNotesReadAndRejected();
    void archiveReadAndRejected_data();
    void archiveReadAndRejected();
    void archiveWrittenCompactWithoutAbsentCustomer();

    void settingsReadAndRejected_data();
    void settingsReadAndRejected();
    void settingsWrittenPretty();

    void equality();
    void earnings_data();
    void earnings();
    void runningEntryEarnsUpToNow();
    void addressBlock_data();
    void addressBlock();
};

namespace {

const char* const projectId = "6BA7B810-9DAD-11D1-80B4-00C04FD430C8";
const char* const entryId = "0F8FAD5B-D9CB-469F-A165-70867728950E";

QByteArray wrap(const QByteArray& entryObject) {
    return QByteArray(R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"Web","entries":[)") +
           entryObject + "]}]";
}

QJsonArray parsed(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "not JSON:" << error.errorString();
    }
    return document.array();
}

QStringList sortedKeys(const QJsonObject& object) {
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

TimeEntry sampleEntry() {
    TimeEntry entry;
    entry.id = QUuid::fromString(QLatin1String(entryId));
    entry.taskName = QStringLiteral("Besprechung Übergabe");
    entry.startTime = Date(794412429.0);
    return entry;
}

} // namespace

void StoreJsonTest::projectsAccepted_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("hasRate");
    QTest::addColumn<int>("entryCount");

    QTest::newRow("empty array") << QByteArray("[]") << false << -1;
    QTest::newRow("no entries, no rate")
        << QByteArray(
               R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"Web","entries":[]}])")
        << false << 0;
    QTest::newRow("rate null")
        << QByteArray(
               R"([{"hourlyRate":null,"entries":[],"name":"Web","id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"}])")
        << false << 0;
    QTest::newRow("whole-number rate, keys reordered, extra key")
        << QByteArray(
               R"([{"colour":"blau","entries":[],"hourlyRate":85,"name":"Web","id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"}])")
        << true << 0;
    QTest::newRow("minimal entry") << wrap(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E",
        "taskName":"x","startTime":794412429,"isInvoiced":false})")
                                   << false << 1;
    QTest::newRow("entry optionals null") << wrap(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E",
        "taskName":"x","startTime":1.5,"endTime":null,"projectId":null,"note":null,
        "hourlyRate":null,"isInvoiced":true})")
                                          << false << 1;
    QTest::newRow("entry with all, lower-case UUID")
        << wrap(R"({"isInvoiced":true,"hourlyRate":90.5,
        "note":"n","projectId":"6ba7b810-9dad-11d1-80b4-00c04fd430c8","endTime":794416029.25,
        "startTime":794412429,"taskName":"x","id":"0f8fad5b-d9cb-469f-a165-70867728950e","x":{}})")
        << false << 1;
    QTest::newRow("escaped key and UUID text")
        << QByteArray(
               R"([{"\u0069d":"\u0036BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"W\u00e4","entries":[]}])")
        << false << 0;
    QTest::newRow("first of equal keys counts")
        << QByteArray(
               R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"A","entries":[],"name":5,"entries":7}])")
        << false << 0;
    QTest::newRow("unknown nested values, white space")
        << QByteArray(" \n[ {\"x\" : {\"a\": [1, {\"b\": null}, \"\\n\", -2.5e3, true]},"
                      " \"id\":\"6BA7B810-9DAD-11D1-80B4-00C04FD430C8\",\"name\":\"W\",\"entries\":"
                      "[ ] } ]\n")
        << false << 0;
}

void StoreJsonTest::projectsAccepted() {
    QFETCH(QByteArray, json);
    QFETCH(bool, hasRate);
    QFETCH(int, entryCount);
    QString error;
    const auto projects = decodeProjects(json, &error);
    QVERIFY2(projects, qPrintable(error));
    if (entryCount < 0) {
        QVERIFY(projects->isEmpty());
        return;
    }
    QCOMPARE(projects->size(), 1);
    const Project& project = projects->first();
    QCOMPARE(project.id, QUuid::fromString(QLatin1String(projectId)));
    QCOMPARE(project.hourlyRate.has_value(), hasRate);
    QCOMPARE(project.entries.size(), entryCount);
    if (entryCount == 1) {
        QCOMPARE(project.entries.first().id, QUuid::fromString(QLatin1String(entryId)));
    }
    if (QTest::currentDataTag() == QLatin1String("escaped key and UUID text")) {
        QCOMPARE(project.name, QStringLiteral("Wä"));
    } else if (QTest::currentDataTag() == QLatin1String("first of equal keys counts")) {
        QCOMPARE(project.name, QStringLiteral("A"));
    }
}

void StoreJsonTest::projectsRejected_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("[{\"id\":");
    QTest::newRow("object at top")
        << QByteArray(R"({"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"})");
    QTest::newRow("element not an object") << QByteArray("[1]");
    QTest::newRow("project without entries")
        << QByteArray(R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"Web"}])");
    QTest::newRow("name null") << QByteArray(
        R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":null,"entries":[]}])");
    QTest::newRow("rate as text") << QByteArray(
        R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"W","hourlyRate":"85","entries":[]}])");
    QTest::newRow("id with braces") << QByteArray(
        R"([{"id":"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}","name":"W","entries":[]}])");
    QTest::newRow("id not a UUID") << QByteArray(R"([{"id":"project-1","name":"W","entries":[]}])");
    QTest::newRow("entries not an array")
        << QByteArray(R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"W","entries":{}}])");
    QTest::newRow("entry without isInvoiced")
        << wrap(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":1})");
    QTest::newRow("isInvoiced as number") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":1,"isInvoiced":0})");
    QTest::newRow("startTime as text") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":"1","isInvoiced":false})");
    QTest::newRow("endTime as Boolean") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":1,"endTime":true,"isInvoiced":false})");
    QTest::newRow("projectId not a UUID") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":1,"projectId":"","isInvoiced":false})");
    QTest::newRow("note as number") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":1,"note":5,"isInvoiced":false})");
    QTest::newRow("taskName missing") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","startTime":1,"isInvoiced":false})");
    QTest::newRow("empty input") << QByteArray("");
    QTest::newRow("null at top") << QByteArray("null");
    QTest::newRow("trailing content") << QByteArray("[] x");
    QTest::newRow("two arrays") << QByteArray("[][]");
    QTest::newRow("not closed") << QByteArray("[[]");
    QTest::newRow("malformed value under an unknown key") << QByteArray(
        R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"W","entries":[],"x":[1,,2]}])");
    QTest::newRow("malformed literal under an unknown key") << QByteArray(
        R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"W","entries":[],"x":tru}])");
    QTest::newRow("malformed Boolean") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":1,"isInvoiced":tru})");
    QTest::newRow("malformed number") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":01,"isInvoiced":false})");
    QTest::newRow("number out of range") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x","startTime":1e999,"isInvoiced":false})");
    QTest::newRow("bad escape in a text") << wrap(
        R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"\x","startTime":1,"isInvoiced":false})");
    QTest::newRow("UUID with a blank after it") << QByteArray(
        R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8 ","name":"W","entries":[]}])");
    QTest::newRow("UUID one digit short")
        << QByteArray(R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C","name":"W","entries":[]}])");
    QTest::newRow("entry not an object") << wrap(R"("eintrag")");
    QTest::newRow("one bad project among good ones")
        << QByteArray(R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","name":"A","entries":[]},
                          {"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C9","name":"B"}])");
}

void StoreJsonTest::projectsRejected() {
    QFETCH(QByteArray, json);
    QString error;
    QVERIFY(!decodeProjects(json, &error));
    QVERIFY(!error.isEmpty());
}

void StoreJsonTest::rejectionSaysWhatAndWhere() {
    QString error;
    QVERIFY(!decodeProjects(wrap(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x",
        "startTime":1})"),
                            &error));
    QCOMPARE(error, QStringLiteral("The data couldn't be read: the key \"isInvoiced\" is missing "
                                   "at [0].entries[0]."));
    QVERIFY(!decodeProjects(wrap(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","taskName":"x",
        "startTime":"1","isInvoiced":false})"),
                            &error));
    QCOMPARE(error, QStringLiteral("The data couldn't be read: expected a number but found a "
                                   "string at [0].entries[0].startTime."));
}

void StoreJsonTest::projectsWrittenWithoutAbsentKeys() {
    Project project;
    project.id = QUuid::fromString(QLatin1String(projectId));
    project.name = QStringLiteral("Web");
    project.entries.append(sampleEntry());
    QString error;
    const auto bytes = encodeProjects({project}, &error);
    QVERIFY(bytes);
    QVERIFY2(bytes->contains("\n  "), "pretty-printed");
    const QJsonObject object = parsed(*bytes).at(0).toObject();
    QCOMPARE(sortedKeys(object), (QStringList{"entries", "id", "name"}));
    QCOMPARE(object.value("id").toString(), QLatin1String(projectId));
    const QJsonObject entry = object.value("entries").toArray().at(0).toObject();
    QCOMPARE(sortedKeys(entry), (QStringList{"id", "isInvoiced", "startTime", "taskName"}));
    QCOMPARE(entry.value("taskName").toString(), QStringLiteral("Besprechung Übergabe"));
    // A whole number goes out without a fraction.
    QVERIFY(bytes->contains("794412429"));
    QVERIFY(!bytes->contains("794412429."));
    QCOMPARE(entry.value("isInvoiced"), QJsonValue(false));

    QCOMPARE(*encodeProjects({}, &error), QByteArray("[]"));
}

void StoreJsonTest::projectsWrittenInFull() {
    Project project;
    project.id = QUuid::fromString(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    project.name = QStringLiteral("Web \"Relaunch\"\n2026");
    project.hourlyRate = 87.5;
    TimeEntry entry = sampleEntry();
    entry.endTime = Date(794416029.25);
    entry.projectId = project.id;
    entry.note = QStringLiteral("vor Ort");
    entry.hourlyRate = 0;
    entry.isInvoiced = true;
    project.entries.append(entry);
    QString error;
    const auto bytes = encodeProjects({project}, &error);
    QVERIFY(bytes);
    QVERIFY2(bytes->contains(projectId), "UUIDs upper-case");
    const QJsonObject object = parsed(*bytes).at(0).toObject();
    QCOMPARE(object.value("name").toString(), project.name);
    QCOMPARE(object.value("hourlyRate").toDouble(), 87.5);
    const QJsonObject written = object.value("entries").toArray().at(0).toObject();
    QCOMPARE(sortedKeys(written), (QStringList{"endTime", "hourlyRate", "id", "isInvoiced", "note",
                                               "projectId", "startTime", "taskName"}));
    QCOMPARE(written.value("projectId").toString(), QLatin1String(projectId));
    QCOMPARE(written.value("endTime").toDouble(), 794416029.25);
    QCOMPARE(written.value("hourlyRate").toDouble(), 0.0);
    QCOMPARE(written.value("isInvoiced"), QJsonValue(true));
}

void StoreJsonTest::projectsRoundTripKeepsFractions() {
    Project project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Größe € 漢字");
    project.hourlyRate = 0.1 + 0.2;
    TimeEntry entry = sampleEntry();
    entry.startTime = Date(794412429.123456789);
    entry.endTime = Date(-3.0e-7);
    entry.projectId = project.id;
    entry.note = QString();
    entry.hourlyRate = 1e300;
    project.entries = {entry, sampleEntry()};
    QString error;
    const auto bytes = encodeProjects({project, project}, &error);
    QVERIFY(bytes);
    const auto back = decodeProjects(*bytes, &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->size(), 2);
    QCOMPARE(back->first().name, project.name);
    QCOMPARE(back->first().hourlyRate, project.hourlyRate);
    QCOMPARE(back->first().entries, project.entries);
}

// Repeated texts are read once and shared: thousands of distinct ones, long
// ones and repeated ones all come back as they were.
void StoreJsonTest::projectsRoundTripKeepsManyTexts() {
    Project project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Aufgabe 7");
    const QString longText = QStringLiteral("Lang „%1“ ").repeated(40);
    for (int i = 0; i < 6000; ++i) {
        TimeEntry entry = sampleEntry();
        entry.id = QUuid::createUuid();
        entry.taskName = i % 3 ? QStringLiteral("Aufgabe %1").arg(i % 5000) : longText.arg(i % 7);
        if (i % 2) {
            entry.note = entry.taskName + QStringLiteral("!");
        }
        project.entries.append(entry);
    }
    QString error;
    const auto back = decodeProjects(*encodeProjects({project}, &error), &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->first().name, project.name);
    QCOMPARE(back->first().entries, project.entries);
}

void StoreJsonTest::nonFiniteNumbersAreNotWritten_data() {
    QTest::addColumn<int>("where");
    QTest::newRow("project rate infinite") << 0;
    QTest::newRow("entry rate NaN") << 1;
    QTest::newRow("end time infinite") << 2;
}

void StoreJsonTest::nonFiniteNumbersAreNotWritten() {
    QFETCH(int, where);
    Project project;
    project.id = QUuid::createUuid();
    TimeEntry entry = sampleEntry();
    if (where == 0) {
        project.hourlyRate = std::numeric_limits<double>::infinity();
    } else if (where == 1) {
        entry.hourlyRate = std::nan("");
    } else {
        entry.endTime = Date(-std::numeric_limits<double>::infinity());
    }
    project.entries.append(entry);
    QString error;
    QVERIFY(!encodeProjects({project}, &error));
    QVERIFY(!error.isEmpty());
}

namespace {

QByteArray customerJson(const QString& gender, bool withTaxId = true) {
    QString text =
        QStringLiteral(R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","firstName":"Max",
        "name":"Muster","gender":%1,"company":"","address":"Hauptstr. 1","postalCode":"12345",
        "city":"Berlin","email":"","phone":""%2}])")
            .arg(gender, withTaxId ? QStringLiteral(R"(,"taxId":"DE123")") : QString());
    return text.toUtf8();
}

} // namespace

void StoreJsonTest::customersAccepted() {
    QString error;
    const struct {
        const char* text;
        Gender gender;
    } cases[] = {{"\"m\"", Gender::male}, {"\"w\"", Gender::female}, {"\"d\"", Gender::diverse}};
    for (const auto& c : cases) {
        const auto customers = decodeCustomers(customerJson(QLatin1String(c.text)), &error);
        QVERIFY2(customers, qPrintable(error));
        QCOMPARE(customers->size(), 1);
        QCOMPARE(customers->first().gender, c.gender);
        QCOMPARE(customers->first().taxId, QStringLiteral("DE123"));
        QCOMPARE(customers->first().city, QStringLiteral("Berlin"));
    }
}

void StoreJsonTest::customersRejected_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("gender x") << customerJson(QStringLiteral("\"x\""));
    QTest::newRow("gender upper-case") << customerJson(QStringLiteral("\"M\""));
    QTest::newRow("gender as number") << customerJson(QStringLiteral("1"));
    QTest::newRow("gender null") << customerJson(QStringLiteral("null"));
    QTest::newRow("no taxId") << customerJson(QStringLiteral("\"m\""), false);
    QTest::newRow("not JSON at all") << QByteArray("Kundenliste\n");
}

void StoreJsonTest::customersRejected() {
    QFETCH(QByteArray, json);
    QString error;
    QVERIFY(!decodeCustomers(json, &error));
    QVERIFY(!error.isEmpty());
}

void StoreJsonTest::customersWritten() {
    Customer customer;
    customer.id = QUuid::fromString(QLatin1String(projectId));
    customer.name = QStringLiteral("Muster");
    customer.gender = Gender::female;
    QString error;
    const auto bytes = encodeCustomers({customer}, &error);
    QVERIFY(bytes);
    QVERIFY(bytes->contains('\n'));
    const QJsonObject object = parsed(*bytes).at(0).toObject();
    QCOMPARE(sortedKeys(object),
             (QStringList{"address", "city", "company", "email", "firstName", "gender", "id",
                          "name", "phone", "postalCode", "taxId"}));
    QCOMPARE(object.value("gender").toString(), QStringLiteral("w"));
    QCOMPARE(object.value("company").toString(), QString());
    QCOMPARE(*decodeCustomers(*bytes, &error), QList<Customer>{customer});
}

void StoreJsonTest::savedNotesReadAndRejected() {
    QString error;
    const auto notes = decodeSavedNotes(
        R"([{"content":"Zahlbar in 14 Tagen.","name":"Zahlung","id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"}])",
        &error);
    QVERIFY2(notes, qPrintable(error));
    QCOMPARE(notes->first().content, QStringLiteral("Zahlbar in 14 Tagen."));
    QVERIFY(!decodeSavedNotes(R"([{"name":"Zahlung","id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"}])",
                              &error));
    QVERIFY(!decodeSavedNotes(
        R"([{"content":null,"name":"Zahlung","id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"}])",
        &error));
    const auto bytes = encodeSavedNotes(*notes, &error);
    QVERIFY(bytes && bytes->contains('\n'));
    QCOMPARE(*decodeSavedNotes(*bytes, &error), *notes);
}

void StoreJsonTest::archiveReadAndRejected_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("hasCustomer");
    const QByteArray head = R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8","invoiceNumber":"",)";
    QTest::newRow("no customer") << head + R"("date":794412429.5,"entryIDs":[]}])" << true << false;
    QTest::newRow("customer null")
        << head + R"("date":1,"customerName":null,"entryIDs":[]}])" << true << false;
    QTest::newRow("customer and ids")
        << head +
               R"("date":1,"customerName":"Muster","entryIDs":["0F8FAD5B-D9CB-469F-A165-70867728950E"]}])"
        << true << true;
    QTest::newRow("no entryIDs") << head + R"("date":1}])" << false << false;
    QTest::newRow("bad id in entryIDs")
        << head + R"("date":1,"entryIDs":["0F8FAD5B"]}])" << false << false;
    QTest::newRow("number in entryIDs") << head + R"("date":1,"entryIDs":[5]}])" << false << false;
    QTest::newRow("date as text") << head + R"("date":"heute","entryIDs":[]}])" << false << false;
    QTest::newRow("customer as number")
        << head + R"("date":1,"customerName":3,"entryIDs":[]}])" << false << false;
}

void StoreJsonTest::archiveReadAndRejected() {
    QFETCH(QByteArray, json);
    QFETCH(bool, readable);
    QFETCH(bool, hasCustomer);
    QString error;
    const auto invoices = decodeArchivedInvoices(json, &error);
    QCOMPARE(bool(invoices), readable);
    if (invoices) {
        QCOMPARE(invoices->first().customerName.has_value(), hasCustomer);
    } else {
        QVERIFY(!error.isEmpty());
    }
}

void StoreJsonTest::archiveWrittenCompactWithoutAbsentCustomer() {
    ArchivedInvoice invoice;
    invoice.id = QUuid::fromString(QLatin1String(projectId));
    invoice.invoiceNumber = QStringLiteral("2026-001");
    invoice.date = Date(794412429.0);
    invoice.entryIDs = {QUuid::fromString(QLatin1String(entryId)), QUuid::createUuid()};
    ArchivedInvoice withCustomer = invoice;
    withCustomer.customerName = QStringLiteral("Muster");
    QString error;
    const auto bytes = encodeArchivedInvoices({invoice, withCustomer}, &error);
    QVERIFY(bytes);
    QVERIFY2(!bytes->contains('\n') && !bytes->contains(": ") && !bytes->contains(", "),
             bytes->constData());
    QVERIFY(bytes->startsWith(R"([{"id":"6BA7B810-9DAD-11D1-80B4-00C04FD430C8",)"));
    const QJsonArray array = parsed(*bytes);
    QVERIFY(!array.at(0).toObject().contains("customerName"));
    QCOMPARE(array.at(1).toObject().value("customerName").toString(), QStringLiteral("Muster"));
    QCOMPARE(array.at(0).toObject().value("entryIDs").toArray().at(0).toString(),
             QLatin1String(entryId));
    QCOMPARE(*decodeArchivedInvoices(*bytes, &error),
             (QList<ArchivedInvoice>{invoice, withCustomer}));
}

void StoreJsonTest::settingsReadAndRejected_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("readable");
    QTest::newRow("all keys, any order")
        << QByteArray(
               R"({"invoiceRounding":"Aufrunden","timeRounding":"5 Minuten","openLastProject":false,
            "startMinimized":true,"launchAtStartup":true,"colorScheme":"Dunkel","extra":1})")
        << true;
    QTest::newRow("unknown texts are still readable")
        << QByteArray(R"({"colorScheme":"Dark","launchAtStartup":false,"startMinimized":false,
            "openLastProject":true,"timeRounding":"","invoiceRounding":"?"})")
        << true;
    QTest::newRow("openLastProject missing")
        << QByteArray(R"({"colorScheme":"Hell","launchAtStartup":false,"startMinimized":false,
            "timeRounding":"Keine Rundung","invoiceRounding":"Exakte Zeiten"})")
        << false;
    QTest::newRow("flag as text")
        << QByteArray(R"({"colorScheme":"Hell","launchAtStartup":"true","startMinimized":false,
            "openLastProject":true,"timeRounding":"Keine Rundung","invoiceRounding":"Exakte Zeiten"})")
        << false;
    QTest::newRow("scheme as number")
        << QByteArray(R"({"colorScheme":1,"launchAtStartup":false,"startMinimized":false,
            "openLastProject":true,"timeRounding":"Keine Rundung","invoiceRounding":"Exakte Zeiten"})")
        << false;
    QTest::newRow("array") << QByteArray("[]") << false;
}

void StoreJsonTest::settingsReadAndRejected() {
    QFETCH(QByteArray, json);
    QFETCH(bool, readable);
    QString error;
    const auto settings = decodeAppSettings(json, &error);
    QCOMPARE(bool(settings), readable);
    if (!settings) {
        QVERIFY(!error.isEmpty());
    } else if (QTest::currentDataTag() == QLatin1String("all keys, any order")) {
        QCOMPARE(settings->colorScheme, QStringLiteral("Dunkel"));
        QVERIFY(settings->launchAtStartup && settings->startMinimized &&
                !settings->openLastProject);
        QCOMPARE(settings->invoiceRounding, QStringLiteral("Aufrunden"));
    }
}

void StoreJsonTest::settingsWrittenPretty() {
    AppSettings::Settings settings;
    settings.colorScheme = rawValue(ColorSchemeOption::dark);
    settings.timeRounding = rawValue(TimeRoundingOption::fifteenMinutes);
    settings.invoiceRounding = rawValue(InvoiceRoundingOption::roundNearest);
    QString error;
    const auto bytes = encodeAppSettings(settings, &error);
    QVERIFY(bytes);
    QCOMPARE(bytes->count('\n'), 7); // one member per line
    const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    QCOMPARE(object.value("invoiceRounding").toString(),
             QStringLiteral("Auf nächste Einheit runden"));
    QCOMPARE(object.value("timeRounding").toString(), QStringLiteral("15 Minuten"));
    QCOMPARE(object.value("openLastProject"), QJsonValue(true));
    QCOMPARE(*decodeAppSettings(*bytes, &error), settings);
}

void StoreJsonTest::equality() {
    Project a;
    a.id = QUuid::createUuid();
    a.name = QStringLiteral("A");
    Project b = a;
    b.name = QStringLiteral("B");
    b.hourlyRate = 10;
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));

    TimeEntry first = sampleEntry();
    TimeEntry second = first;
    QCOMPARE(first, second);
    second.note = QStringLiteral("anders");
    QVERIFY(first != second);

    SavedNote note{QUuid::createUuid(), QStringLiteral("n"), QStringLiteral("a")};
    SavedNote other = note;
    other.content = QStringLiteral("b");
    QVERIFY(note != other);
}

void StoreJsonTest::earnings_data() {
    QTest::addColumn<std::optional<double>>("own");
    QTest::addColumn<std::optional<double>>("passed");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    const QString nbsp = QString(QChar(0x00A0));
    // A 90-minute entry.
    QTest::newRow("own rate 0 wins") << std::optional<double>(0) << std::optional<double>(80) << 0.0
                                     << QStringLiteral("0,00") + nbsp + QStringLiteral("€");
    QTest::newRow("passed rate") << std::optional<double>() << std::optional<double>(80) << 120.0
                                 << QStringLiteral("120,00") + nbsp + QStringLiteral("€");
    QTest::newRow("own rate") << std::optional<double>(1000.25) << std::optional<double>(80)
                              << 1500.375
                              << QStringLiteral("1.500,38") + nbsp + QStringLiteral("€");
    QTest::newRow("no rate at all")
        << std::optional<double>() << std::optional<double>() << 0.0 << QStringLiteral("--");
}

void StoreJsonTest::earnings() {
    QFETCH(std::optional<double>, own);
    QFETCH(std::optional<double>, passed);
    QFETCH(double, amount);
    QFETCH(QString, text);
    TimeEntry entry = sampleEntry();
    entry.endTime = entry.startTime.addingSeconds(5400);
    entry.hourlyRate = own;
    QCOMPARE(entry.earnings(passed), amount);
    QCOMPARE(entry.formattedEarnings(passed), text);
}

void StoreJsonTest::runningEntryEarnsUpToNow() {
    TestHome home; // fixes the clock
    TimeEntry entry = sampleEntry();
    entry.startTime = Clock::now().addingSeconds(-1800);
    QCOMPARE(entry.earnings(60), 30.0);
    QCOMPARE(entry.formattedEndTime(), QStringLiteral("--"));
    Clock::advance(1800);
    QCOMPARE(entry.earnings(60), 60.0);
    entry.endTime = entry.startTime.addingSeconds(60);
    QCOMPARE(entry.formattedEndTime(), Formatting::shortDateMediumTime(*entry.endTime));

    Project project;
    QCOMPARE(project.totalDuration(), 0.0);
    project.entries = {entry, entry};
    QCOMPARE(project.totalDuration(), 120.0);
}

void StoreJsonTest::addressBlock_data() {
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("postalCode");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("address");
    QTest::newRow("city only") << ""
                               << ""
                               << ""
                               << ""
                               << "Berlin"
                               << "Berlin";
    QTest::newRow("postal code only") << ""
                                      << ""
                                      << ""
                                      << "12345"
                                      << ""
                                      << "12345";
    QTest::newRow("company first") << ""
                                   << ""
                                   << "ACME"
                                   << "12345"
                                   << "Berlin"
                                   << "ACME\nHauptstr. 1\n12345 Berlin";
    QTest::newRow("blank postal code") << "Max"
                                       << "Muster"
                                       << ""
                                       << " "
                                       << ""
                                       << "Frau Max Muster\nHauptstr. 1\n";
    QTest::newRow("surname only") << ""
                                  << "Muster"
                                  << ""
                                  << ""
                                  << ""
                                  << "Frau Muster\nHauptstr. 1";
}

void StoreJsonTest::addressBlock() {
    QFETCH(QString, firstName);
    QFETCH(QString, name);
    QFETCH(QString, company);
    QFETCH(QString, postalCode);
    QFETCH(QString, city);
    QFETCH(QString, address);
    Customer customer;
    customer.firstName = firstName;
    customer.name = name;
    customer.gender = Gender::female;
    customer.company = company;
    customer.postalCode = postalCode;
    customer.city = city;
    if (!company.isEmpty() || !name.isEmpty()) {
        customer.address = QStringLiteral("Hauptstr. 1");
    }
    QCOMPARE(customer.formattedAddress(), address);
}

QTEST_GUILESS_MAIN(StoreJsonTest)
#include "test_store_json.moc"
