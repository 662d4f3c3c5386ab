#pragma once

// Conversions shared by the ICU-based formatters of the platform layer.

#include <QByteArray>
#include <QString>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace IcuText {

inline QString fromIcu(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

inline icu::UnicodeString toIcu(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

// A named locale, or for an empty name the user's (Formatting::setUserLocale).
icu::Locale localeFor(const QByteArray& name);
void setUserLocale(const QByteArray& name);

} // namespace IcuText
