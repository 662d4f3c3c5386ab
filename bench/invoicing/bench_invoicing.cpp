// The two documents at the sizes a busy year gives: an invoice of 1,000
// entries and the time record of a project with 5,000 entries. Each is timed
// beside its reference, the same lines of text drawn with plain drawText
// (ReferenceDocument.h), in alternating turns of one run: "ratio" is the
// document's time over the reference's, which holds while the machine's speed
// moves.

#include "ReferenceDocument.h"
#include "customers/UserProfile.h"

#include "invoicing/InvoiceGenerator.h"
#include "invoicing/PdfDrawing.h"
#include "invoicing/UpdatedInvoiceTemplate.h"
#include "platform/Clock.h"
#include "platform/Formatting.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

constexpr double now = 794412429.0; // 2026-03-05 14:07:09 UTC

QList<TimeEntry> entries(int count) {
    const QStringList tasks{
        QStringLiteral("Konzept und Abstimmung"), QStringLiteral("Umsetzung der Startseite"),
        QStringLiteral("Korrekturen nach Rückmeldung des Kunden"), QStringLiteral("Meeting")};
    QList<TimeEntry> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        TimeEntry e;
        e.id = QUuid::createUuid();
        e.taskName = tasks[i % tasks.size()];
        e.startTime = Date(now - 86400.0 * 365 + i * 5000.0);
        e.endTime = e.startTime.addingSeconds(900 + (i * 617) % 14000);
        list.append(e);
    }
    return list;
}

void fillProfile() {
    UserProfile& p = UserProfile::shared();
    p.setCompanyName(QStringLiteral("Muster Design GmbH"));
    p.setFullName(QStringLiteral("Max Mustermann"));
    p.setAddress(QStringLiteral("Musterstraße 12"));
    p.setPostalCode(QStringLiteral("10115"));
    p.setCity(QStringLiteral("Berlin"));
    p.setPhone(QStringLiteral("+49 30 1234567"));
    p.setEmail(QStringLiteral("max@muster-design.de"));
    p.setWebsite(QStringLiteral("www.muster-design.de"));
    p.setTaxId(QStringLiteral("12/345/67890"));
    p.setVatId(QStringLiteral("DE123456789"));
    p.setTaxOffice(QStringLiteral("Finanzamt Mitte"));
    p.setBankName(QStringLiteral("Berliner Sparkasse"));
    p.setIban(QStringLiteral("DE02 1005 0000 0123 4567 89"));
    p.setBic(QStringLiteral("BELADEBEXXX"));
    QImage logo(600, 240, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    p.setLogoData(png);
}

Project project(int count) {
    Project p;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("Website");
    p.hourlyRate = 85;
    p.entries = entries(count);
    return p;
}

double secondsOf(const std::function<QByteArray()>& make) {
    const auto start = std::chrono::steady_clock::now();
    const QByteArray pdf = make();
    benchmark::DoNotOptimize(pdf.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the document (the benchmark's time) and its reference in turns,
// starting with each of them every other iteration.
void measureBesideReference(benchmark::State& state, const std::function<QByteArray()>& make,
                            const std::function<void(PdfDocument&)>& draw) {
    const QList<Reference::Page> pages = Reference::record(draw);
    const auto reference = [&] { return Reference::drawText(pages); };
    double documentSeconds = 0;
    double referenceSeconds = 0;
    bool documentFirst = true;
    for (auto _ : state) {
        double document = 0;
        if (documentFirst) {
            document = secondsOf(make);
            referenceSeconds += secondsOf(reference);
        } else {
            referenceSeconds += secondsOf(reference);
            document = secondsOf(make);
        }
        documentSeconds += document;
        state.SetIterationTime(document);
        documentFirst = !documentFirst;
    }
    state.counters["reference_ms"] =
        benchmark::Counter(referenceSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = documentSeconds / referenceSeconds;
    state.counters["pages"] = double(pages.size());
    state.counters["lines"] = double(Reference::lineCount(pages));
}

Customer invoiceCustomer() {
    Customer customer;
    customer.name = QStringLiteral("Musterfrau");
    customer.gender = Gender::female;
    customer.company = QStringLiteral("Beispiel AG");
    customer.address = QStringLiteral("Hauptstraße 5");
    customer.postalCode = QStringLiteral("80331");
    customer.city = QStringLiteral("München");
    return customer;
}
const QString invoiceNumber = QStringLiteral("2026-001");
const QString invoiceNotes = QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug.");

QByteArray invoiceOf(const Project& p, const Customer& customer) {
    return UpdatedInvoiceTemplate::generateInvoice(p, customer, invoiceNumber, p.entries,
                                                   invoiceNotes);
}

void BM_InvoiceOf1000Entries(benchmark::State& state) {
    const Project p = project(1000);
    const Customer customer = invoiceCustomer();
    measureBesideReference(
        state, [&] { return invoiceOf(p, customer); },
        [&](PdfDocument& document) {
            UpdatedInvoiceTemplate::drawInvoice(document, p, customer, invoiceNumber, p.entries,
                                                invoiceNotes);
        });
}
BENCHMARK(BM_InvoiceOf1000Entries)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(7);

void BM_TimeRecordOf5000Entries(benchmark::State& state) {
    const Project p = project(5000);
    measureBesideReference(
        state, [&] { return InvoiceGenerator::generateInvoice(p); },
        [&](PdfDocument& document) { InvoiceGenerator::drawTimeRecord(document, p); });
}
BENCHMARK(BM_TimeRecordOf5000Entries)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(7);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The profile writes its files: keep them out of the real home folder.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    QGuiApplication app(argc, argv);
    UserDefaults::resetStandard();
    Clock::setNow(Date(now));
    Formatting::setTimeZone("Europe/Berlin");
    Formatting::setUserLocale("de_DE");
    fillProfile();

    // --write-documents=DIR: writes the two documents instead, for comparing
    // what two builds draw (run with QT_HASH_SEED=0 for the same bytes).
    const QString writeOption = QStringLiteral("--write-documents=");
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(writeOption)) {
            const QString dir = argument.mid(writeOption.size());
            const auto write = [&](const QString& name, const QByteArray& pdf) {
                QFile file(dir + QLatin1Char('/') + name);
                return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
            };
            const bool written = write(QStringLiteral("invoice-1000.pdf"),
                                       invoiceOf(project(1000), invoiceCustomer())) &&
                                 write(QStringLiteral("timerecord-5000.pdf"),
                                       InvoiceGenerator::generateInvoice(project(5000)));
            UserProfile::resetShared();
            return written ? 0 : 1;
        }
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UserProfile::resetShared();
    return 0;
}
