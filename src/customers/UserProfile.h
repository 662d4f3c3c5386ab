#pragma once

#include "platform/Files.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

// The sender profile: the user's own business, tax and bank data and a logo.
// One instance per process, made on first use. Every assignment writes
// "profile.json" (or "userLogo.png" for the logo) in the profile folder at once.
class UserProfile : public QObject {
    Q_OBJECT
public:
    static UserProfile& shared();
    ~UserProfile() override;
    // Tests: drop the instance so the next shared() runs the start-up anew.
    static void resetShared();

    static QString profileDataFilePath(); // "<profile folder>/profile.json"
    static QString logoFilePath();        // "<profile folder>/userLogo.png"
    static constexpr qsizetype maximumLogoSize = 2097152;

    QString companyName() const { return m_companyName; }
    QString fullName() const { return m_fullName; }
    QString address() const { return m_address; }
    QString postalCode() const { return m_postalCode; }
    QString city() const { return m_city; }
    QString country() const { return m_country; }
    QString phone() const { return m_phone; }
    QString email() const { return m_email; }
    QString website() const { return m_website; }
    QString taxId() const { return m_taxId; }
    QString vatId() const { return m_vatId; }
    QString taxOffice() const { return m_taxOffice; }
    QString bankName() const { return m_bankName; }
    QString iban() const { return m_iban; }
    QString bic() const { return m_bic; }
    std::optional<QByteArray> logoData() const { return m_logoData; }
    double logoPositionX() const { return m_logoPositionX; }
    double logoPositionY() const { return m_logoPositionY; }
    double logoWidth() const { return m_logoWidth; }
    double logoHeight() const { return m_logoHeight; }

    void setCompanyName(const QString& value);
    void setFullName(const QString& value);
    void setAddress(const QString& value);
    void setPostalCode(const QString& value);
    void setCity(const QString& value);
    void setCountry(const QString& value);
    void setPhone(const QString& value);
    void setEmail(const QString& value);
    void setWebsite(const QString& value);
    void setTaxId(const QString& value);
    void setVatId(const QString& value);
    void setTaxOffice(const QString& value);
    void setBankName(const QString& value);
    void setIban(const QString& value);
    void setBic(const QString& value);
    void setLogoData(const std::optional<QByteArray>& value);
    void setLogoPositionX(double value);
    void setLogoPositionY(double value);
    void setLogoWidth(double value);
    void setLogoHeight(double value);

    // Opens the logo-picker window; the chosen image's bytes become logoData.
    void loadLogoFromFile();
    // The window opened last (it may have been closed since).
    QObject* logoPickerWindow() const;

    // The profile links no widgets: the views install what makes and shows
    // the picker's window. It gets the delivery callback and returns the window.
    using LogoDelivery = std::function<void(const QByteArray&)>;
    using LogoPickerOpener = std::function<QObject*(LogoDelivery)>;
    static void setLogoPickerOpener(LogoPickerOpener opener);

    // Tests: how often "profile.json" has been written by this instance.
    int profileWriteCount() const { return m_profileWriteCount; }

Q_SIGNALS:
    // After every assignment.
    void changed();

private:
    UserProfile();
    // (implementation detail of the customers subsystem)
    void saveProfileData();
    void loadProfileData();
    void migrateFromUserDefaults();
    void saveLogoData();
    void openLogoPicker();
    void assign(QString& field, const QString& value);
    void assign(double& field, double value);

    QString m_companyName;
    QString m_fullName;
    QString m_address;
    QString m_postalCode;
    QString m_city;
    QString m_country = QStringLiteral("Deutschland");
    QString m_phone;
    QString m_email;
    QString m_website;
    QString m_taxId;
    QString m_vatId;
    QString m_taxOffice;
    QString m_bankName;
    QString m_iban;
    QString m_bic;
    std::optional<QByteArray> m_logoData;
    double m_logoPositionX = 50;
    double m_logoPositionY = 50;
    double m_logoWidth = 200;
    double m_logoHeight = 100;
    QPointer<QObject> m_logoPickerWindow;
    // A "profile.json" that could not be read is kept aside before the first save.
    Files::UnreadableFile m_unreadableProfile;
    int m_profileWriteCount = 0;
};
