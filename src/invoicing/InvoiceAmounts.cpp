#include "invoicing/InvoiceAmounts.h"

#include <cmath>

double InvoiceAmounts::roundedToCents(double amount) {
    if (!std::isfinite(amount)) {
        return amount;
    }
    // The value is scaled once and rounded as printing rounds: to the nearest
    // cent, ties to even (the default rounding mode of nearbyint).
    const double cents = std::nearbyint(amount * 100.0);
    return cents / 100.0;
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
    double sum = 0;
    for (const TimeEntry& entry : entries) {
        sum += rowAmount(entry, projectRate, now);
    }
    return roundedToCents(sum);
}
