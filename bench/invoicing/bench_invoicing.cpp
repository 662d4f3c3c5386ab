// The two documents at the sizes a busy year gives: an invoice of 1,000
// entries and the time record of a project with 5,000 entries.

#include "customers/UserProfile.h"
#include "invoicing/InvoiceGenerator.h"
#include "invoicing/UpdatedInvoiceTemplate.h"
#include "platform/Clock.h"
#include "platform/Formatting.h"
#include "platform/UserDefaults.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

void BM_InvoiceOf1000Entries(benchmark::State& state) {
    const Project p = project(1000);
    Customer customer;
    customer.name = QStringLiteral("Musterfrau");
    customer.gender = Gender::female;
    customer.company = QStringLiteral("Beispiel AG");
    customer.address = QStringLiteral("Hauptstraße 5");
    customer.postalCode = QStringLiteral("80331");
    customer.city = QStringLiteral("München");
    for (auto _ : state) {
        const QByteArray pdf = UpdatedInvoiceTemplate::generateInvoice(
            p, customer, QStringLiteral("2026-001"), p.entries,
            QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug."));
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(BM_InvoiceOf1000Entries)->Unit(benchmark::kMillisecond)->Repetitions(7);

void BM_TimeRecordOf5000Entries(benchmark::State& state) {
    const Project p = project(5000);
    for (auto _ : state) {
        const QByteArray pdf = InvoiceGenerator::generateInvoice(p);
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(BM_TimeRecordOf5000Entries)->Unit(benchmark::kMillisecond)->Repetitions(7);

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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UserProfile::resetShared();
    return 0;
}
