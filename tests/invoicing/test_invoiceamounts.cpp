#include "DocumentFixtures.h"

#include "invoicing/InvoiceAmounts.h"
#include "platform/ReusableFormatters.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Fixtures;

class TestInvoiceAmounts : public QObject {
    Q_OBJECT

private slots:
    void roundsHalfToEvenOnTheDecimalValue_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rounded");
        // Ties as written: the even cent wins, whichever side of the tie the
        // double itself lies on (2.675 is stored as 2.67499999…).
        QTest::newRow("0.125") << 0.125 << 0.12;
        QTest::newRow("0.135") << 0.135 << 0.14;
        QTest::newRow("2.675") << 2.675 << 2.68;
        QTest::newRow("1.005") << 1.005 << 1.0;
        QTest::newRow("0.145") << 0.145 << 0.14;
        QTest::newRow("1316.245") << 1316.245 << 1316.24;
        QTest::newRow("negative tie") << -2.675 << -2.68;
        QTest::newRow("above a tie") << 0.1250001 << 0.13;
        QTest::newRow("below half a cent") << 0.0049 << 0.0;
        QTest::newRow("tiny") << 1e-9 << 0.0;
        QTest::newRow("whole cents") << 85.5 << 85.5;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("large") << 123456789.125 << 123456789.12;
        QTest::newRow("too large for cents") << 1e20 << 1e20;
    }
    void roundsHalfToEvenOnTheDecimalValue() {
        QFETCH(double, amount);
        QFETCH(double, rounded);
        QCOMPARE(InvoiceAmounts::roundedToCents(amount), rounded);
    }

    void notFiniteStaysAsItIs() {
        QVERIFY(std::isnan(InvoiceAmounts::roundedToCents(std::nan(""))));
        QCOMPARE(InvoiceAmounts::roundedToCents(std::numeric_limits<double>::infinity()),
                 std::numeric_limits<double>::infinity());
    }

    void roundedAmountsPrintAsTheExactOnes() {
        // Whatever the amount, its rounded value prints as the amount itself:
        // every half cent up to 2,000 €, and a year of durations to the second
        // at a few rates.
        const Formatting::CurrencyFormatter currency;
        const auto agree = [&](double amount) {
            const auto exact = currency.currencyText(amount);
            const auto rounded = currency.currencyText(InvoiceAmounts::roundedToCents(amount));
            if (exact != rounded) {
                qWarning() << amount << *exact << *rounded;
                return false;
            }
            return true;
        };
        for (int halfCents = -2000; halfCents <= 400000; ++halfCents) {
            QVERIFY(agree(halfCents * 0.005));
        }
        for (double rate : {85.0, 60.0, 72.5, 99.99}) {
            for (int seconds = 0; seconds <= 40000; seconds += 7) {
                QVERIFY(agree(seconds / 3600.0 * rate));
            }
        }
    }

    void totalIsTheSumOfTheRoundedRows() {
        const QList<TimeEntry> entries = entriesToTheSecond();
        const Date now(Fixtures::now);
        const Formatting::CurrencyFormatter currency;
        qint64 rowCents = 0;
        double exactSum = 0;
        for (const TimeEntry& e : entries) {
            const double row = InvoiceAmounts::rowAmount(e, 85, now);
            QCOMPARE(currency.currencyText(row), currency.currencyText(e.span(now) / 3600.0 * 85));
            rowCents += qRound64(row * 100);
            exactSum += e.span(now) / 3600.0 * 85;
        }
        const double total = InvoiceAmounts::total(entries, 85, now);
        QCOMPARE(qRound64(total * 100), rowCents);
        QCOMPARE(currency.currencyText(total),
                 std::optional<QString>(QStringLiteral("1.791,65\u00a0€")));
        // The exact sum would print otherwise: the rule is what makes them agree.
        QCOMPARE(currency.currencyText(exactSum),
                 std::optional<QString>(QStringLiteral("1.791,59\u00a0€")));
    }

    void entriesArePricedWithTheirOwnRateFirst() {
        TimeEntry own = entry(QStringLiteral("Eigen"), 1, 5400, 100);
        TimeEntry plain = entry(QStringLiteral("Projekt"), 1, 5400);
        QCOMPARE(InvoiceAmounts::rate(own, 50), 100.0);
        QCOMPARE(InvoiceAmounts::rate(plain, 50), 50.0);
        QCOMPARE(InvoiceAmounts::rate(plain, std::nullopt), 0.0);
        QCOMPARE(InvoiceAmounts::total({own, plain}, 50, Date(Fixtures::now)), 225.0);
        // A running entry is priced up to `now`.
        TimeEntry running = plain;
        running.endTime.reset();
        QCOMPARE(InvoiceAmounts::rowAmount(running, 60, running.startTime.addingSeconds(1800)),
                 30.0);
    }
};

QTEST_GUILESS_MAIN(TestInvoiceAmounts)
#include "test_invoiceamounts.moc"
