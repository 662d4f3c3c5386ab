#include "platform/Numbers.h"

#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {
locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}
} // namespace

namespace Numbers {

std::optional<double> parseRate(const QString& text) {
    QString normalized = text;
    normalized.replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray bytes = normalized.toUtf8();
    // strtod skips leading white space; the whole text must be the number.
    if (bytes.isEmpty() || std::isspace(static_cast<unsigned char>(bytes.front()))) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    if (end != bytes.constData() + bytes.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString rateEditText(double rate) {
    return QString::asprintf("%.2f", rate).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace Numbers
