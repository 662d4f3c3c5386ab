#pragma once

#include "TestImages.h"

#include "customers/UserProfile.h"
#include "store/Customer.h"
#include "store/Project.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

// Small builders for the document tests: a realistic sender, a customer,
// entries of a given length.
namespace Fixtures {

// The fixed "now" of TestHome: 2026-03-05 14:07:09 UTC.
inline constexpr double now = 794412429.0;

inline void fillProfile(UserProfile& profile) {
    profile.setCompanyName(QStringLiteral("Muster Design GmbH"));
    profile.setFullName(QStringLiteral("Max Mustermann"));
    profile.setAddress(QStringLiteral("Musterstraße 12"));
    profile.setPostalCode(QStringLiteral("10115"));
    profile.setCity(QStringLiteral("Berlin"));
    profile.setCountry(QStringLiteral("Landesname"));
    profile.setPhone(QStringLiteral("+49 30 1234567"));
    profile.setEmail(QStringLiteral("max@muster-design.de"));
    profile.setWebsite(QStringLiteral("www.muster-design.de"));
    profile.setTaxId(QStringLiteral("12/345/67890"));
    profile.setVatId(QStringLiteral("DE123456789"));
    profile.setTaxOffice(QStringLiteral("Finanzamt Mitte"));
    profile.setBankName(QStringLiteral("Berliner Sparkasse"));
    profile.setIban(QStringLiteral("DE02 1005 0000 0123 4567 89"));
    profile.setBic(QStringLiteral("BELADEBEXXX"));
}

inline Customer customer(Gender gender = Gender::female) {
    Customer c;
    c.id = QUuid::createUuid();
    c.firstName = QStringLiteral("Erika");
    c.name = QStringLiteral("Musterfrau");
    c.gender = gender;
    c.company = QStringLiteral("Beispiel AG");
    c.address = QStringLiteral("Hauptstraße 5");
    c.postalCode = QStringLiteral("80331");
    c.city = QStringLiteral("München");
    c.email = QStringLiteral("erika@beispiel.de");
    c.phone = QStringLiteral("089 555");
    c.taxId = QStringLiteral("DE999");
    return c;
}

// An entry starting `daysAgo` days before now (plus `offset` seconds), lasting `seconds`.
inline TimeEntry entry(const QString& task, double daysAgo, double seconds,
                       std::optional<double> rate = std::nullopt, double offset = 0) {
    TimeEntry e;
    e.id = QUuid::createUuid();
    e.taskName = task;
    e.startTime = Date(now - daysAgo * 86400 + offset);
    e.endTime = Date(now - daysAgo * 86400 + offset + seconds);
    e.hourlyRate = rate;
    return e;
}

// n one-hour entries named "Aufgabe 01", "Aufgabe 02", ... in time order.
inline QList<TimeEntry> numberedEntries(int n) {
    QList<TimeEntry> entries;
    for (int i = 1; i <= n; ++i) {
        entries.append(entry(QStringLiteral("Aufgabe %1").arg(i, 2, 10, QLatin1Char('0')), 0, 3600,
                             std::nullopt, -86400.0 * 60 + i * 3600.0));
    }
    return entries;
}

// 14 entries at durations to the second whose amounts at 85 €/h each lie just
// above half a cent: rounded row by row they add up to more than the rounded
// sum of the exact amounts (1.791,65 € against 1.791,59 €).
inline QList<TimeEntry> entriesToTheSecond() {
    const int seconds[] = {3704, 3967, 4233, 4496, 4759, 5025, 5288,
                           5551, 5817, 6080, 6343, 6609, 6872, 7135};
    QList<TimeEntry> entries;
    int day = 40;
    for (int s : seconds) {
        entries.append(entry(QStringLiteral("Umsetzung Tag %1").arg(day), day, s));
        --day;
    }
    return entries;
}

inline Project project(std::optional<double> rate, const QList<TimeEntry>& entries = {}) {
    Project p;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("Website");
    p.hourlyRate = rate;
    p.entries = entries;
    return p;
}

inline QByteArray png(int width, int height, const QColor& color) {
    return TestImages::png(QSize(width, height), color, QImage::Format_RGB32);
}

// How many times "Aufgabe NN" occurs in a text.
inline int numberedRows(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("Aufgabe \\d\\d"));
    int count = 0;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

} // namespace Fixtures
