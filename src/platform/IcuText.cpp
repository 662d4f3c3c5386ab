#include "platform/IcuText.h"

namespace {
QByteArray userLocaleOverride;
} // namespace

namespace IcuText {

icu::Locale localeFor(const QByteArray& name) {
    if (!name.isEmpty()) {
        return icu::Locale(name.constData());
    }
    if (!userLocaleOverride.isEmpty()) {
        return icu::Locale(userLocaleOverride.constData());
    }
    return icu::Locale::getDefault();
}

void setUserLocale(const QByteArray& name) {
    userLocaleOverride = name;
}

} // namespace IcuText
