#pragma once

#include <QString>
#include <optional>

namespace Numbers {

// An hourly rate typed by the user: every "," becomes "." and the whole text,
// untrimmed, must be one finite number as strtod reads it in the C locale
// (so "12,5" is 12.5, " 50", "1.234,50", "inf" and words are no rate).
std::optional<double> parseRate(const QString& text);

// A stored rate for editing: "%.2f" with "," for ".", so 85 reads "85,00".
QString rateEditText(double rate);

} // namespace Numbers
