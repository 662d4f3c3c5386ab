#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>

enum class Gender { male, female, diverse };

// In the order choices offer them.
inline constexpr std::array<Gender, 3> allGenders{Gender::male, Gender::female, Gender::diverse};
// "m", "w", "d"
QString genderStoredText(Gender gender);
std::optional<Gender> genderFromStoredText(const QString& text);
// "Herr", "Frau", "Divers"
QString genderSalutation(Gender gender);

// A recipient of invoices. Equal when every field is equal; blank fields are "".
struct Customer {
    QUuid id;
    QString firstName;
    QString name; // surname
    Gender gender = Gender::male;
    QString company;
    QString address;
    QString postalCode;
    QString city;
    QString email;
    QString phone;
    QString taxId;

    // "Herr Max Muster"; "" when both names are empty.
    QString formattedSalutation() const;
    // Salutation, company, address and "postalCode city", joined by "\n".
    QString formattedAddress() const;

    friend bool operator==(const Customer&, const Customer&) = default;
};

std::optional<QList<Customer>> decodeCustomers(const QByteArray& json, QString* error);
std::optional<QByteArray> encodeCustomers(const QList<Customer>& customers, QString* error);
