#include "invoicing/InvoiceAmounts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

double InvoiceAmounts::roundedToCents(double amount) {
    if (!std::isfinite(amount)) {
        return amount;
    }
    // ICU rounds the shortest decimal text that reads back as the double, not
    // the double's binary value: 2.675 is stored just below 2.675 and still
    // prints as 2,68. Rounding the same digits here keeps every row's amount
    // equal to what is printed for it.
    char text[64];
    const auto written =
        std::to_chars(std::begin(text), std::end(text), amount, std::chars_format::scientific);
    if (written.ec != std::errc()) {
        return amount;
    }
    // text is "[-]d[.ddd]e±x": digits d.ddd × 10^exponent, no trailing zeros.
    const char* p = text;
    const bool negative = *p == '-';
    if (negative) {
        ++p;
    }
    char digits[32];
    int count = 0;
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p != '.' && count < int(sizeof digits)) {
            digits[count++] = *p;
        }
    }
    // The exponent after "e", with its sign.
    ++p;
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    std::from_chars(p + 1, written.ptr, exponent);
    if (negativeExponent) {
        exponent = -exponent;
    }
    // Digits from 10^exponent down to 10^-2 are kept.
    const int kept = exponent + 3;
    if (kept >= count) {
        return amount; // already whole cents
    }
    std::uint64_t cents = 0;
    for (int i = 0; i < kept; ++i) {
        cents = cents * 10 + std::uint64_t(digits[i] - '0');
    }
    if (kept >= 0) {
        const char first = digits[kept];
        const bool moreAfterFirst = kept + 1 < count; // no trailing zeros: any digit is non-zero
        const bool up = first > '5' || (first == '5' && (moreAfterFirst || cents % 2 == 1));
        if (up) {
            ++cents;
        }
    }
    const double rounded = double(cents) / 100.0;
    return negative ? -rounded : rounded;
}

double InvoiceAmounts::rate(const TimeEntry& entry, std::optional<double> projectRate) {
    return entry.hourlyRate.value_or(projectRate.value_or(0));
}

double InvoiceAmounts::rowAmount(const TimeEntry& entry, std::optional<double> projectRate,
                                 Date now) {
    return roundedToCents(entry.span(now) / 3600.0 * rate(entry, projectRate));
}

double InvoiceAmounts::total(const QList<TimeEntry>& entries, std::optional<double> projectRate,
                             Date now) {
    // Summed in whole cents, so a long invoice gathers no binary rounding error.
    double cents = 0;
    for (const TimeEntry& entry : entries) {
        cents += std::round(rowAmount(entry, projectRate, now) * 100.0);
    }
    return cents / 100.0;
}
