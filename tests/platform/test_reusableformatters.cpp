#include "platform/Formatting.h"
#include "platform/ReusableFormatters.h"

#include <QtTest>

#include <cmath>
#include <limits>

// The reusable formatters must give exactly the texts of the one-shot functions.
class TestReusableFormatters : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Formatting::setTimeZone("Europe/Berlin"); }
    void cleanupTestCase() { Formatting::setTimeZone({}); }

    void patternsMatch_data() {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("day") << "dd.MM.yyyy";
        QTest::newRow("time") << "HH:mm";
        QTest::newRow("file date") << "yyyy-MM-dd";
        QTest::newRow("month") << "MMMM yyyy";
    }
    void patternsMatch() {
        QFETCH(QString, pattern);
        const Formatting::PatternFormatter formatter(pattern);
        // Around the 2026 change to summer time and across a year, minute by minute steps.
        for (double seconds = 796006800.0 - 7200; seconds < 796006800.0 + 7200; seconds += 60) {
            QCOMPARE(formatter.format(Date(seconds)),
                     Formatting::withPattern(Date(seconds), pattern));
        }
        for (int day = 0; day < 400; ++day) {
            const Date date(794412429.0 + day * 86400.0 + day * 37.0);
            QCOMPARE(formatter.format(date), Formatting::withPattern(date, pattern));
        }
    }

    void currencyMatches() {
        const Formatting::CurrencyFormatter formatter;
        const double values[] = {0,
                                 0.125,
                                 0.135,
                                 -0.005,
                                 16.666666,
                                 90,
                                 1234.5,
                                 -1234.5,
                                 1e9,
                                 1e-9,
                                 2.675,
                                 999999.995,
                                 std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
        for (double value : values) {
            QCOMPARE(formatter.currencyText(value), Formatting::currencyText(value));
            QCOMPARE(formatter.currency(value), Formatting::currency(value));
        }
        for (int cents = -5000; cents < 5000; cents += 7) {
            const double value = cents / 100.0 + 0.005;
            QCOMPARE(formatter.currencyText(value), Formatting::currencyText(value));
        }
    }
};

QTEST_GUILESS_MAIN(TestReusableFormatters)
#include "test_reusableformatters.moc"
