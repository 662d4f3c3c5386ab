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

    void durationsMatch_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<bool>("withSeconds");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("pad");
        const QByteArray locales[] = {"de_DE", "en_US", "fr_FR", "es_ES", "ar_EG", "ja_JP"};
        for (const QByteArray& locale : locales) {
            for (int shape = 0; shape < 8; ++shape) {
                const bool withSeconds = shape & 1;
                const bool full = shape & 2;
                const bool pad = shape & 4;
                QTest::addRow("%s %s %s%s", locale.constData(), withSeconds ? "h:m:s" : "h:m",
                              full ? "full" : "abbreviated", pad ? " padded" : "")
                    << locale << withSeconds << full << pad;
            }
        }
    }
    void durationsMatch() {
        QFETCH(QByteArray, locale);
        QFETCH(bool, withSeconds);
        QFETCH(bool, full);
        QFETCH(bool, pad);
        Formatting::setUserLocale(locale);
        const auto units =
            withSeconds ? Formatting::Units::HoursMinutesSeconds : Formatting::Units::HoursMinutes;
        const auto style =
            full ? Formatting::UnitsStyle::Full : Formatting::UnitsStyle::Abbreviated;
        const Formatting::DurationFormatter formatter(units, style, pad);
        QList<double> values{0,      0.5,     59,     60,
                             61.9,   3599,    3600,   3660,
                             -1,     -61,     -3661,  86400 * 3 + 7,
                             4.44e6, 1.234e7, 9.1e15, std::numeric_limits<double>::quiet_NaN()};
        // Every minute of a working day, at odd seconds.
        for (double seconds = 0; seconds < 12 * 3600; seconds += 61) {
            values << seconds;
        }
        for (double value : values) {
            QCOMPARE(formatter.format(value),
                     Formatting::durationInUnits(value, units, style, pad));
        }
        Formatting::setUserLocale({});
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
