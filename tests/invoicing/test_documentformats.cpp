#include "invoicing/DocumentFormats.h"
#include "platform/Formatting.h"

#include <QtTest>

#include <limits>

// The row texts a document keeps must be exactly the ones made afresh.
class TestDocumentFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Formatting::setTimeZone("Europe/Berlin"); }
    void cleanupTestCase() { Formatting::setTimeZone({}); }

    void daysAndTimesAreTheFormattersOwn_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("count");
        // Steps below a minute meet every minute several times, from both sides.
        QTest::newRow("to summer time") << 796438800.0 - 5400 << 37.25 << 300;
        QTest::newRow("to winter time") << 814582800.0 - 5400 << 37.25 << 300;
        // Berlin's local mean time (+0:53:28): minutes that do not start on a
        // whole minute of UTC.
        QTest::newRow("local mean time") << -3489699600.0 - 600 << 13.5 << 200;
        QTest::newRow("before 1970, across midnight") << -1104543000.0 << 41.0 << 300;
        QTest::newRow("a year of days") << 794412429.123 << 86400.0 - 61 << 400;
        // The same instant of the day, an hour later on the clock from the change on.
        QTest::newRow("daily across summer time") << 796438800.0 - 864000 + 0.5 << 86400.0 << 30;
        QTest::newRow("around midnight to the millisecond") << 794444400.0 - 0.002 << 0.001 << 4;
    }
    void daysAndTimesAreTheFormattersOwn() {
        QFETCH(double, from);
        QFETCH(double, step);
        QFETCH(int, count);
        DocumentFormats formats;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < count; ++i) {
                const Date date(from + i * step);
                QCOMPARE(formats.day(date),
                         Formatting::withPattern(date, QStringLiteral("dd.MM.yyyy")));
                QCOMPARE(formats.timeOfDay(date),
                         Formatting::withPattern(date, QStringLiteral("HH:mm")));
            }
        }
    }

    void amountsAreTheFormattersOwn() {
        DocumentFormats formats;
        const double values[] = {0,
                                 -0.0,
                                 85,
                                 85,
                                 16.666666,
                                 0.125,
                                 0.135,
                                 -2.675,
                                 1e9,
                                 std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 85,
                                 -0.0};
        for (double value : values) {
            QCOMPARE(formats.currencyText(value), Formatting::currencyText(value));
            QCOMPARE(formats.currency(value), Formatting::currency(value));
        }
    }

    void wholeCentsAreTheFormattersOwn() {
        DocumentFormats formats;
        const Formatting::CurrencyFormatter icu;
        QList<double> values;
        // Every cent up to some thousands of euros, both signs.
        for (qint64 cents = -400000; cents <= 400000; ++cents) {
            values << double(cents) / 100;
        }
        // Every length of number, at the edges of its groups and beyond the
        // exactly kept digits.
        for (double power = 1; power <= 1e16; power *= 10) {
            for (const double value : {power, power - 0.01, power + 0.01, power * 1.23456789,
                                       power - 1, 9'999'999.5 * power / 1e6}) {
                values << value << -value;
            }
        }
        values << 999'999'999'999.99 << 1e12 - 0.01 << 1e12 << 9'999'999.50 << -0.0 << 0.1 + 0.2
               << 2.675 << 1.005 << 0.125 << 1234567.891 << std::numeric_limits<double>::max()
               << std::numeric_limits<double>::denorm_min() << -1e-300;
        for (const double value : values) {
            const std::optional<QString> expected = icu.currencyText(value);
            if (formats.currencyText(value) != expected) {
                QFAIL(qPrintable(QStringLiteral("%1: %2 instead of %3")
                                     .arg(value, 0, 'g', 17)
                                     .arg(formats.currencyText(value).value_or("nothing"),
                                          expected.value_or("nothing"))));
            }
        }
    }

    void durationsAreTheFormattersOwn() {
        Formatting::setUserLocale("de_DE");
        DocumentFormats formats;
        for (int round = 0; round < 2; ++round) {
            for (double seconds = -3700; seconds < 30 * 3600; seconds += 59.5) {
                for (const auto style :
                     {Formatting::UnitsStyle::Abbreviated, Formatting::UnitsStyle::Full}) {
                    for (const bool pad : {false, true}) {
                        QCOMPARE(formats.hoursAndMinutes(seconds, style, pad),
                                 Formatting::durationInUnits(
                                     seconds, Formatting::Units::HoursMinutes, style, pad));
                    }
                }
            }
        }
        Formatting::setUserLocale({});
    }
};

QTEST_GUILESS_MAIN(TestDocumentFormats)
#include "test_documentformats.moc"
