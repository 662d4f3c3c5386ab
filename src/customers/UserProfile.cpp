#include "customers/UserProfile.h"

#include "platform/AtomicFileWriter.h"
#include "platform/Console.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <array>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<UserProfile> sharedProfile;
UserProfile::LogoPickerOpener logoPickerOpener;

const QString legacyLogoKey = QStringLiteral("profile_logoData");

// The profile holds bank data: its folder and file are for the owner alone.
constexpr QFileDevice::Permissions folderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions filePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Qt reports the current user's rights beside the owner's; compare the mode bits alone.
bool hasPermissions(const QString& path, QFileDevice::Permissions wanted) {
    const QFileDevice::Permissions modeBits(0x7077);
    return (QFile::permissions(path) & modeBits) == wanted;
}

// The profile folder, made when missing and closed to others; empty with an
// error text when it cannot be found or made.
QString profileFolder(QString* error) {
    const QString folder = Paths::profileFolder();
    if (folder.isEmpty()) {
        if (error) {
            *error = QStringLiteral("the profile folder cannot be found or created");
        }
        return {};
    }
    if (!hasPermissions(folder, folderPermissions)) {
        QFile::setPermissions(folder, folderPermissions);
    }
    return folder;
}

QString fileInProfileFolder(const QString& name, QString* error) {
    const QString folder = profileFolder(error);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}

QString profileFileLocation(QString* error) {
    return fileInProfileFolder(QStringLiteral("profile.json"), error);
}

QString logoFileLocation(QString* error) {
    return fileInProfileFolder(QStringLiteral("userLogo.png"), error);
}

void print(const QString& line) {
    Console::printLine(line);
}

} // namespace

UserProfile& UserProfile::shared() {
    if (!sharedProfile) {
        sharedProfile.reset(new UserProfile());
    }
    return *sharedProfile;
}

void UserProfile::resetShared() {
    sharedProfile.reset();
}

QString UserProfile::profileDataFilePath() {
    return profileFileLocation(nullptr);
}

QString UserProfile::logoFilePath() {
    return logoFileLocation(nullptr);
}

UserProfile::UserProfile() {
    loadProfileData();

    bool logoUnreadable = false;
    QString error;
    const QString logoPath = logoFileLocation(&error);
    if (logoPath.isEmpty()) {
        print(QStringLiteral("Fehler beim Laden des Logos: ") + error);
        logoUnreadable = true;
    } else {
        AtomicFileWriter::removeLeftovers(logoPath);
        if (QFileInfo::exists(logoPath)) {
            if (const auto bytes = Files::readAll(logoPath, &error)) {
                m_logoData = *bytes;
            } else {
                print(QStringLiteral("Fehler beim Laden des Logos: ") + error);
                logoUnreadable = true;
            }
        }
    }
    if (logoUnreadable) {
        // Neither delete nor overwrite a logo file that could not be read.
        UserDefaults::standard().remove(legacyLogoKey);
    } else {
        saveLogoData();
    }

    migrateFromUserDefaults();
}

UserProfile::~UserProfile() {
    // A window may only go while the application object exists; the app
    // closes its windows before that, so here one is left only without it.
    if (QCoreApplication::instance()) {
        delete m_logoPickerWindow.data();
    }
}

void UserProfile::assign(QString& field, const QString& value) {
    field = value;
    saveProfileData();
    Q_EMIT changed();
}

void UserProfile::assign(double& field, double value) {
    field = value;
    saveProfileData();
    Q_EMIT changed();
}

void UserProfile::setCompanyName(const QString& value) {
    assign(m_companyName, value);
}
void UserProfile::setFullName(const QString& value) {
    assign(m_fullName, value);
}
void UserProfile::setAddress(const QString& value) {
    assign(m_address, value);
}
void UserProfile::setPostalCode(const QString& value) {
    assign(m_postalCode, value);
}
void UserProfile::setCity(const QString& value) {
    assign(m_city, value);
}
void UserProfile::setCountry(const QString& value) {
    assign(m_country, value);
}
void UserProfile::setPhone(const QString& value) {
    assign(m_phone, value);
}
void UserProfile::setEmail(const QString& value) {
    assign(m_email, value);
}
void UserProfile::setWebsite(const QString& value) {
    assign(m_website, value);
}
void UserProfile::setTaxId(const QString& value) {
    assign(m_taxId, value);
}
void UserProfile::setVatId(const QString& value) {
    assign(m_vatId, value);
}
void UserProfile::setTaxOffice(const QString& value) {
    assign(m_taxOffice, value);
}
void UserProfile::setBankName(const QString& value) {
    assign(m_bankName, value);
}
void UserProfile::setIban(const QString& value) {
    assign(m_iban, value);
}
void UserProfile::setBic(const QString& value) {
    assign(m_bic, value);
}
void UserProfile::setLogoPositionX(double value) {
    assign(m_logoPositionX, value);
}
void UserProfile::setLogoPositionY(double value) {
    assign(m_logoPositionY, value);
}
void UserProfile::setLogoWidth(double value) {
    assign(m_logoWidth, value);
}
void UserProfile::setLogoHeight(double value) {
    assign(m_logoHeight, value);
}

void UserProfile::setLogoData(const std::optional<QByteArray>& value) {
    m_logoData = value;
    saveLogoData();
    Q_EMIT changed();
}

void UserProfile::saveProfileData() {
    Json::Encoder encoder(true);
    encoder.startObject();
    const std::array<std::pair<const char*, const QString*>, 15> texts{{
        {"companyName", &m_companyName},
        {"fullName", &m_fullName},
        {"address", &m_address},
        {"postalCode", &m_postalCode},
        {"city", &m_city},
        {"country", &m_country},
        {"phone", &m_phone},
        {"email", &m_email},
        {"website", &m_website},
        {"taxId", &m_taxId},
        {"vatId", &m_vatId},
        {"taxOffice", &m_taxOffice},
        {"bankName", &m_bankName},
        {"iban", &m_iban},
        {"bic", &m_bic},
    }};
    for (const auto& [key, field] : texts) {
        encoder.key(key);
        encoder.string(*field);
    }
    const std::array<std::pair<const char*, double>, 4> numbers{{
        {"logoPositionX", m_logoPositionX},
        {"logoPositionY", m_logoPositionY},
        {"logoWidth", m_logoWidth},
        {"logoHeight", m_logoHeight},
    }};
    for (const auto& [key, value] : numbers) {
        encoder.key(key);
        encoder.number(value);
    }
    encoder.endObject();

    QString error;
    const QString path = profileFileLocation(&error);
    if (path.isEmpty()) {
        print(QStringLiteral("Error saving profile data: ") + error);
        return;
    }
    if (!encoder.ok()) {
        print(QStringLiteral("Error saving profile data: ") + encoder.error());
        return;
    }
    // An unreadable file that could not be set aside must not be replaced.
    if (!m_unreadableProfile.beforeReplacing(path)) {
        print(QStringLiteral("Error saving profile data: the unreadable file %1 was kept in place")
                  .arg(path));
        return;
    }
    if (!Files::writeAtomically(path, encoder.bytes(), &error)) {
        print(QStringLiteral("Error saving profile data: ") + error);
        return;
    }
    if (!hasPermissions(path, filePermissions)) {
        QFile::setPermissions(path, filePermissions);
    }
    ++m_profileWriteCount;
}

void UserProfile::loadProfileData() {
    QString error;
    const QString path = profileFileLocation(&error);
    if (path.isEmpty()) {
        print(QStringLiteral("Error loading profile data: ") + error);
        return;
    }
    AtomicFileWriter::removeLeftovers(path);
    if (!QFileInfo::exists(path)) {
        return;
    }
    const auto bytes = Files::readAll(path, &error, simdjson::SIMDJSON_PADDING);
    Json::Document document;
    if (!bytes || !document.parse(*bytes, &error)) {
        print(QStringLiteral("Error loading profile data: ") + error);
        m_unreadableProfile.reportUnreadable(path);
        return;
    }
    Json::Reader reader;
    const Json::Path root;
    Json::ObjectReader object(reader, document.root(), root);
    const QString companyName = object.string("companyName");
    const QString fullName = object.string("fullName");
    const QString address = object.string("address");
    const QString postalCode = object.string("postalCode");
    const QString city = object.string("city");
    const QString country = object.string("country");
    const QString phone = object.string("phone");
    const QString email = object.string("email");
    const QString website = object.string("website");
    const QString taxId = object.string("taxId");
    const QString vatId = object.string("vatId");
    const QString taxOffice = object.string("taxOffice");
    const QString bankName = object.string("bankName");
    const QString iban = object.string("iban");
    const QString bic = object.string("bic");
    const double logoPositionX = object.number("logoPositionX");
    const double logoPositionY = object.number("logoPositionY");
    const double logoWidth = object.number("logoWidth");
    const double logoHeight = object.number("logoHeight");
    if (!object.ok()) {
        print(QStringLiteral("Error loading profile data: ") + reader.error());
        m_unreadableProfile.reportUnreadable(path);
        return;
    }
    m_companyName = companyName;
    m_fullName = fullName;
    m_address = address;
    m_postalCode = postalCode;
    m_city = city;
    m_country = country;
    m_phone = phone;
    m_email = email;
    m_website = website;
    m_taxId = taxId;
    m_vatId = vatId;
    m_taxOffice = taxOffice;
    m_bankName = bankName;
    m_iban = iban;
    m_bic = bic;
    m_logoPositionX = logoPositionX;
    m_logoPositionY = logoPositionY;
    m_logoWidth = logoWidth;
    m_logoHeight = logoHeight;
    // One write after all fields are in: the file is rewritten in its own form.
    saveProfileData();
}

void UserProfile::migrateFromUserDefaults() {
    using TextSetter = void (UserProfile::*)(const QString&);
    using NumberSetter = void (UserProfile::*)(double);
    static const std::array<std::pair<const char*, TextSetter>, 14> textKeys{{
        {"profile_companyName", &UserProfile::setCompanyName},
        {"profile_fullName", &UserProfile::setFullName},
        {"profile_address", &UserProfile::setAddress},
        {"profile_postalCode", &UserProfile::setPostalCode},
        {"profile_city", &UserProfile::setCity},
        {"profile_country", &UserProfile::setCountry},
        {"profile_phone", &UserProfile::setPhone},
        {"profile_email", &UserProfile::setEmail},
        {"profile_website", &UserProfile::setWebsite},
        {"profile_taxId", &UserProfile::setTaxId},
        {"profile_vatId", &UserProfile::setVatId},
        {"profile_bankName", &UserProfile::setBankName},
        {"profile_iban", &UserProfile::setIban},
        {"profile_bic", &UserProfile::setBic},
    }};
    static const std::array<std::pair<const char*, NumberSetter>, 4> numberKeys{{
        {"profile_logoPositionX", &UserProfile::setLogoPositionX},
        {"profile_logoPositionY", &UserProfile::setLogoPositionY},
        {"profile_logoWidth", &UserProfile::setLogoWidth},
        {"profile_logoHeight", &UserProfile::setLogoHeight},
    }};

    UserDefaults& defaults = UserDefaults::standard();
    int takenOver = 0;
    for (const auto& [name, setter] : textKeys) {
        const QString key = QString::fromLatin1(name);
        const std::optional<QString> value = defaults.string(key);
        if (!value) {
            continue;
        }
        (this->*setter)(*value);
        defaults.remove(key);
        ++takenOver;
    }
    for (const auto& [name, setter] : numberKeys) {
        const QString key = QString::fromLatin1(name);
        if (!defaults.contains(key)) {
            continue;
        }
        (this->*setter)(defaults.doubleValue(key));
        defaults.remove(key);
        ++takenOver;
    }
    if (takenOver > 0) {
        saveProfileData();
    }
}

void UserProfile::saveLogoData() {
    UserDefaults::standard().remove(legacyLogoKey);

    QString error;
    if (!m_logoData) {
        const QString path = logoFileLocation(&error);
        if (path.isEmpty()) {
            print(QStringLiteral("Fehler beim Löschen der Logo-Datei: ") + error);
            return;
        }
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) {
            return;
        }
        QFile file(path);
        if (file.remove()) {
            print(QStringLiteral("Logo-Datei gelöscht"));
        } else {
            print(QStringLiteral("Fehler beim Löschen der Logo-Datei: ") + file.errorString());
        }
        return;
    }

    const qsizetype size = m_logoData->size();
    if (size > maximumLogoSize) {
        print(QStringLiteral("Logo ist zu groß (%1 Bytes). Wird nicht gespeichert.").arg(size));
        return;
    }
    const QString path = logoFileLocation(&error);
    if (path.isEmpty() || !Files::writeAtomically(path, *m_logoData, &error)) {
        print(QStringLiteral("Fehler beim Speichern des Logos: ") + error);
        return;
    }
    print(
        QStringLiteral("Logo erfolgreich in Datei gespeichert: %1 (%2 Bytes)").arg(path).arg(size));
}

QObject* UserProfile::logoPickerWindow() const {
    return m_logoPickerWindow;
}

void UserProfile::setLogoPickerOpener(LogoPickerOpener opener) {
    logoPickerOpener = std::move(opener);
}

void UserProfile::loadLogoFromFile() {
    QTimer::singleShot(0, this, &UserProfile::openLogoPicker);
}

void UserProfile::openLogoPicker() {
    if (!logoPickerOpener) {
        return;
    }
    const QPointer<UserProfile> profile(this);
    auto deliver = [profile](const QByteArray& bytes) {
        if (!profile) {
            return;
        }
        print(QStringLiteral("Logo erfolgreich geladen und gespeichert (%1 bytes)")
                  .arg(bytes.size()));
        profile->setLogoData(bytes);
    };
    QObject* window = logoPickerOpener(deliver);

    if (m_logoPickerWindow && m_logoPickerWindow != window) {
        QObject* previous = m_logoPickerWindow;
        if (previous->isWidgetType()) {
            QMetaObject::invokeMethod(previous, "close");
        }
        previous->deleteLater();
    }
    m_logoPickerWindow = window;
}
