#include "store/Customer.h"

QString genderStoredText(Gender gender) {
    switch (gender) {
    case Gender::male:
        return QStringLiteral("m");
    case Gender::female:
        return QStringLiteral("w");
    case Gender::diverse:
        return QStringLiteral("d");
    }
    return QStringLiteral("m");
}

std::optional<Gender> genderFromStoredText(const QString& text) {
    for (Gender gender : allGenders) {
        if (genderStoredText(gender) == text) {
            return gender;
        }
    }
    return std::nullopt;
}

QString genderSalutation(Gender gender) {
    switch (gender) {
    case Gender::male:
        return QStringLiteral("Herr");
    case Gender::female:
        return QStringLiteral("Frau");
    case Gender::diverse:
        return QStringLiteral("Divers");
    }
    return QStringLiteral("Herr");
}

QString Customer::formattedSalutation() const {
    if (firstName.isEmpty() && name.isEmpty()) {
        return {};
    }
    QString text = genderSalutation(gender) + QLatin1Char(' ');
    if (!firstName.isEmpty()) {
        text += firstName;
        if (!name.isEmpty()) {
            text += QLatin1Char(' ');
        }
    }
    text += name;
    return text;
}

QString Customer::formattedAddress() const {
    QStringList lines;
    if (!firstName.isEmpty() || !name.isEmpty()) {
        lines << formattedSalutation();
    }
    if (!company.isEmpty()) {
        lines << company;
    }
    if (!address.isEmpty()) {
        lines << address;
    }
    if (!postalCode.isEmpty() || !city.isEmpty()) {
        // Only blanks and tabs are removed, not other white space.
        QString line = postalCode + QLatin1Char(' ') + city;
        qsizetype begin = 0;
        qsizetype end = line.size();
        auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
        while (begin < end && isBlank(line.at(begin))) {
            ++begin;
        }
        while (end > begin && isBlank(line.at(end - 1))) {
            --end;
        }
        lines << line.mid(begin, end - begin);
    }
    return lines.join(QLatin1Char('\n'));
}
