#include "TestHome.h"

#include "customers/UserProfile.h"
#include "platform/Console.h"
#include "platform/FileNotices.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

const QStringList profileKeys = {
    QStringLiteral("companyName"),   QStringLiteral("fullName"),      QStringLiteral("address"),
    QStringLiteral("postalCode"),    QStringLiteral("city"),          QStringLiteral("country"),
    QStringLiteral("phone"),         QStringLiteral("email"),         QStringLiteral("website"),
    QStringLiteral("taxId"),         QStringLiteral("vatId"),         QStringLiteral("taxOffice"),
    QStringLiteral("bankName"),      QStringLiteral("iban"),          QStringLiteral("bic"),
    QStringLiteral("logoPositionX"), QStringLiteral("logoPositionY"), QStringLiteral("logoWidth"),
    QStringLiteral("logoHeight"),
};

QJsonObject fullProfileObject() {
    QJsonObject object;
    for (const QString& key : profileKeys) {
        object.insert(key, QStringLiteral("v-") + key);
    }
    object.insert(QStringLiteral("logoPositionX"), 1.5);
    object.insert(QStringLiteral("logoPositionY"), 2.0);
    object.insert(QStringLiteral("logoWidth"), 300.0);
    object.insert(QStringLiteral("logoHeight"), 150.0);
    return object;
}

QString profileFile() {
    return Paths::profileFolder() + QStringLiteral("/profile.json");
}
QString logoFile() {
    return Paths::profileFolder() + QStringLiteral("/userLogo.png");
}

// Keys in the order they stand in the file.
QStringList keysInFileOrder(const QByteArray& json) {
    QStringList keys;
    const QList<QByteArray> lines = json.split('\n');
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('"')) {
            keys.append(QString::fromUtf8(trimmed.mid(1, trimmed.indexOf('"', 1) - 1)));
        }
    }
    return keys;
}

} // namespace

class TestUserProfile : public QObject {
    Q_OBJECT

private slots:
    void init() {
        UserProfile::resetShared();
        m_home = std::make_unique<TestHome>();
    }
    void cleanup() {
        UserProfile::resetShared();
        m_home.reset();
    }

    void firstStartWritesNothing() {
        Console::Capture capture;
        UserProfile& profile = UserProfile::shared();
        QCOMPARE(capture.lines(), QStringList());
        const QString folder = Paths::profileFolder();
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(QDir(folder)
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
        QCOMPARE(QFile::permissions(folder) & QFileDevice::Permissions(0x7077),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(profile.country(), QStringLiteral("Deutschland"));
        QCOMPARE(profile.companyName(), QString());
        QCOMPARE(profile.taxOffice(), QString());
        QVERIFY(!profile.logoData());
        QCOMPARE(profile.logoPositionX(), 50.0);
        QCOMPARE(profile.logoPositionY(), 50.0);
        QCOMPARE(profile.logoWidth(), 200.0);
        QCOMPARE(profile.logoHeight(), 100.0);
        QCOMPARE(profile.profileWriteCount(), 0);
    }

    void everyAssignmentWritesTheWholeProfile() {
        UserProfile& profile = UserProfile::shared();
        QSignalSpy changed(&profile, &UserProfile::changed);
        profile.setCompanyName(QStringLiteral("Muster & Söhne (GmbH)"));
        profile.setCompanyName(QStringLiteral("Muster & Söhne (GmbH)")); // same value: saved again
        profile.setLogoWidth(120);
        QCOMPARE(profile.profileWriteCount(), 3);
        QCOMPARE(changed.count(), 3);
        const QByteArray json = TestHome::readFile(profileFile());
        QCOMPARE(keysInFileOrder(json), profileKeys);
        QVERIFY(json.contains("\n  \"")); // pretty-printed, one member per line
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        QCOMPARE(object.value(QStringLiteral("companyName")).toString(),
                 QStringLiteral("Muster & Söhne (GmbH)"));
        QCOMPARE(object.value(QStringLiteral("country")).toString(), QStringLiteral("Deutschland"));
        QCOMPARE(object.value(QStringLiteral("logoWidth")).toDouble(), 120.0);
        QCOMPARE(object.value(QStringLiteral("logoHeight")).toDouble(), 100.0);
        // Bank data: readable by the owner only.
        QCOMPARE(QFile::permissions(profileFile()) & QFileDevice::Permissions(0x7077),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void readableFileIsLoadedAndRewrittenOnce() {
        QJsonObject object = fullProfileObject();
        object.insert(QStringLiteral("somethingElse"), true);
        TestHome::writeFile(profileFile(), QJsonDocument(object).toJson(QJsonDocument::Compact));
        UserProfile& profile = UserProfile::shared();
        QCOMPARE(profile.companyName(), QStringLiteral("v-companyName"));
        QCOMPARE(profile.taxOffice(), QStringLiteral("v-taxOffice"));
        QCOMPARE(profile.bic(), QStringLiteral("v-bic"));
        QCOMPARE(profile.logoPositionX(), 1.5);
        QCOMPARE(profile.logoHeight(), 150.0);
        QCOMPARE(profile.profileWriteCount(), 1);
        const QByteArray json = TestHome::readFile(profileFile());
        QCOMPARE(keysInFileOrder(json), profileKeys);
        QVERIFY(!json.contains("somethingElse"));
    }

    void unreadableFileIsRejectedAndKeptAside_data() {
        QTest::addColumn<QByteArray>("content");
        QJsonObject missing = fullProfileObject();
        missing.remove(QStringLiteral("taxOffice"));
        QTest::newRow("missing taxOffice") << QJsonDocument(missing).toJson();
        QJsonObject wrongType = fullProfileObject();
        wrongType.insert(QStringLiteral("logoWidth"), QStringLiteral("200"));
        QTest::newRow("number as text") << QJsonDocument(wrongType).toJson();
        QTest::newRow("not JSON") << QByteArray("{\"companyName\": \"Muster");
        QTest::newRow("an array") << QByteArray("[]");
        QJsonObject deep = fullProfileObject();
        QTest::newRow("nested 30000 levels deep") << QJsonDocument(deep).toJson().replace(
            "{", "{\"x\": " + QByteArray(30000, '[') + QByteArray(30000, ']') + ",");
    }
    void unreadableFileIsRejectedAndKeptAside() {
        QFETCH(QByteArray, content);
        TestHome::writeFile(profileFile(), content);
        FileNotices::instance().take();
        Console::Capture capture;
        UserProfile& profile = UserProfile::shared();
        // The user is told, with the name the file will be kept under.
        const QList<FileNotices::Notice> notices = FileNotices::instance().take();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().path, profileFile());
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error loading profile data: ")));
        QCOMPARE(profile.companyName(), QString());
        QCOMPARE(profile.country(), QStringLiteral("Deutschland"));
        QCOMPARE(profile.logoWidth(), 200.0);
        // The file stays untouched until the next save, which keeps it aside first.
        QCOMPARE(TestHome::readFile(profileFile()), content);
        profile.setFullName(QStringLiteral("Max Muster"));
        const QStringList aside =
            QDir(Paths::profileFolder())
                .entryList({QStringLiteral("profile.json.unreadable-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(Paths::profileFolder() + QLatin1Char('/') + aside.first(), notices.first().keptAs);
        QCOMPARE(TestHome::readFile(Paths::profileFolder() + QLatin1Char('/') + aside.first()),
                 content);
        QCOMPARE(keysInFileOrder(TestHome::readFile(profileFile())), profileKeys);
        // Only once: later saves replace the new file.
        profile.setCity(QStringLiteral("Berlin"));
        QCOMPARE(QDir(Paths::profileFolder())
                     .entryList({QStringLiteral("profile.json.unreadable-*")}, QDir::Files)
                     .size(),
                 1);
    }

    void byteOrderMarkIsReadAndNotWritten() {
        TestHome::writeFile(profileFile(),
                            "\xEF\xBB\xBF" + QJsonDocument(fullProfileObject()).toJson());
        Console::Capture capture;
        UserProfile& profile = UserProfile::shared();
        QCOMPARE(capture.lines(), QStringList());
        QCOMPARE(profile.companyName(), QStringLiteral("v-companyName"));
        QVERIFY(TestHome::readFile(profileFile()).startsWith('{'));
    }

    void leftoversOfUnfinishedSavesAreRemovedAtStart() {
        TestHome::writeFile(profileFile(), QJsonDocument(fullProfileObject()).toJson());
        TestHome::writeFile(logoFile(), QByteArray("PNG bytes"));
        const QString folder = Paths::profileFolder() + QLatin1Char('/');
        TestHome::writeFile(folder + QStringLiteral(".profile.json.saving-a1B2c3"), "{");
        TestHome::writeFile(folder + QStringLiteral(".userLogo.png.saving-a1B2c3"), "PN");
        UserProfile& profile = UserProfile::shared();
        QCOMPARE(profile.companyName(), QStringLiteral("v-companyName"));
        QCOMPARE(profile.logoData(), std::optional<QByteArray>(QByteArray("PNG bytes")));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"profile.json", "userLogo.png"}));
    }

    void specialProfileFileIsNeitherReadNorReplaced() {
        QVERIFY(::mkfifo(QFile::encodeName(profileFile()).constData(), 0600) == 0);
        FileNotices::instance().take();
        Console::Capture capture;
        UserProfile& profile = UserProfile::shared(); // would wait for a writer for ever
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error loading profile data: ")));
        QCOMPARE(FileNotices::instance().take(),
                 (QList<FileNotices::Notice>{{profileFile(), QString()}}));
        capture.clear();
        profile.setCity(QStringLiteral("Berlin"));
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(capture.lines().first().startsWith(QStringLiteral("Error saving profile data: ")));
        QVERIFY(Files::isSpecialFile(profileFile()));
        QCOMPARE(
            QDir(Paths::profileFolder())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{"profile.json"});
    }

    void legacyValuesAreTakenOverOnce() {
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setString(QStringLiteral("profile_country"), QStringLiteral("Österreich"));
        defaults.setDouble(QStringLiteral("profile_logoWidth"), 120);
        UserProfile& profile = UserProfile::shared();
        QCOMPARE(profile.country(), QStringLiteral("Österreich"));
        QCOMPARE(profile.logoWidth(), 120.0);
        QVERIFY(!defaults.contains(QStringLiteral("profile_country")));
        QVERIFY(!defaults.contains(QStringLiteral("profile_logoWidth")));
        QCOMPARE(profile.profileWriteCount(), 3); // two keys, then once more
        // A second start finds nothing left to take over.
        UserProfile::resetShared();
        QCOMPARE(UserProfile::shared().profileWriteCount(), 1); // only the load's rewrite
        QCOMPARE(UserProfile::shared().country(), QStringLiteral("Österreich"));
    }

    void legacyValueKinds_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind"); // 0 text, 1 number, 2 data
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("takenOver");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text under a number key gives 0")
            << "profile_logoHeight" << 0 << "abc" << true << "0";
        QTest::newRow("number under a text key becomes text")
            << "profile_phone" << 1 << "12345" << true << "12345";
        QTest::newRow("data under a text key stays") << "profile_city" << 2 << "x" << false << "";
        QTest::newRow("data under a number key gives 0")
            << "profile_logoPositionX" << 2 << "x" << true << "0";
        QTest::newRow("empty text is taken over") << "profile_fullName" << 0 << "" << true << "";
    }
    void legacyValueKinds() {
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(bool, takenOver);
        QFETCH(QString, expected);
        UserDefaults& defaults = UserDefaults::standard();
        if (kind == 0) {
            defaults.setString(key, value);
        } else if (kind == 1) {
            defaults.setDouble(key, value.toDouble());
        } else {
            defaults.setData(key, value.toUtf8());
        }
        UserProfile& profile = UserProfile::shared();
        QCOMPARE(defaults.contains(key), !takenOver);
        QCOMPARE(profile.profileWriteCount(), takenOver ? 2 : 0);
        const QJsonObject object =
            QJsonDocument::fromJson(TestHome::readFile(profileFile())).object();
        if (takenOver) {
            const QJsonValue stored = object.value(key.mid(8));
            QCOMPARE(stored.isDouble() ? QString::number(stored.toDouble()) : stored.toString(),
                     expected);
        } else {
            QVERIFY(object.isEmpty());
            QCOMPARE(profile.city(), QString());
        }
    }

    void takenOverValuesReplaceLoadedOnes() {
        TestHome::writeFile(profileFile(), QJsonDocument(fullProfileObject()).toJson());
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setString(QStringLiteral("profile_companyName"), QStringLiteral("Alt GmbH"));
        defaults.setString(QStringLiteral("profile_iban"),
                           QStringLiteral("DE02 1203 0000 0000 2020 51"));
        defaults.setDouble(QStringLiteral("profile_logoPositionY"), 7);
        UserProfile& profile = UserProfile::shared();
        QCOMPARE(profile.companyName(), QStringLiteral("Alt GmbH"));
        QCOMPARE(profile.iban(), QStringLiteral("DE02 1203 0000 0000 2020 51"));
        QCOMPARE(profile.logoPositionY(), 7.0);
        QCOMPARE(profile.fullName(), QStringLiteral("v-fullName"));
        QCOMPARE(profile.profileWriteCount(), 1 + 3 + 1);
    }

    void logoSizeLimit() {
        UserProfile& profile = UserProfile::shared();
        Console::Capture capture;
        const QByteArray largest(UserProfile::maximumLogoSize, 'a');
        profile.setLogoData(largest);
        QCOMPARE(
            capture.lines(),
            QStringList{QStringLiteral("Logo erfolgreich in Datei gespeichert: %1 (2097152 Bytes)")
                            .arg(logoFile())});
        QCOMPARE(TestHome::readFile(logoFile()), largest);

        capture.clear();
        const QByteArray tooLarge(UserProfile::maximumLogoSize + 1, 'b');
        profile.setLogoData(tooLarge);
        QCOMPARE(capture.lines(),
                 QStringList{
                     QStringLiteral("Logo ist zu groß (2097153 Bytes). Wird nicht gespeichert.")});
        QCOMPARE(TestHome::readFile(logoFile()), largest); // the earlier file stays
        QCOMPARE(profile.logoData(), std::optional<QByteArray>(tooLarge));

        // The next start loads the earlier file again.
        UserProfile::resetShared();
        QCOMPARE(UserProfile::shared().logoData(), std::optional<QByteArray>(largest));
    }

    void logoFileFollowsTheLogo() {
        UserDefaults& defaults = UserDefaults::standard();
        UserProfile& profile = UserProfile::shared();
        Console::Capture capture;
        defaults.setData(QStringLiteral("profile_logoData"), QByteArray("old"));
        profile.setLogoData(QByteArray()); // present but empty: an empty file
        QVERIFY(!defaults.contains(QStringLiteral("profile_logoData")));
        QVERIFY(QFileInfo(logoFile()).isFile());
        QCOMPARE(QFileInfo(logoFile()).size(), 0);
        QVERIFY(capture.lines().value(0).endsWith(QStringLiteral(" (0 Bytes)")));

        capture.clear();
        defaults.setData(QStringLiteral("profile_logoData"), QByteArray("old"));
        profile.setLogoData(std::nullopt);
        QCOMPARE(capture.lines(), QStringList{QStringLiteral("Logo-Datei gelöscht")});
        QVERIFY(!QFileInfo::exists(logoFile()));
        QVERIFY(!defaults.contains(QStringLiteral("profile_logoData")));

        capture.clear();
        profile.setLogoData(std::nullopt); // no file: nothing to say
        QCOMPARE(capture.lines(), QStringList());
    }

    void logoIsLoadedAtStartAndWrittenBack() {
        TestHome::writeFile(logoFile(), QByteArray("PNG bytes"));
        UserDefaults::standard().setData(QStringLiteral("profile_logoData"), QByteArray("old"));
        Console::Capture capture;
        UserProfile& profile = UserProfile::shared();
        QCOMPARE(profile.logoData(), std::optional<QByteArray>(QByteArray("PNG bytes")));
        QCOMPARE(capture.lines(),
                 QStringList{QStringLiteral("Logo erfolgreich in Datei gespeichert: %1 (9 Bytes)")
                                 .arg(logoFile())});
        QVERIFY(!UserDefaults::standard().contains(QStringLiteral("profile_logoData")));
    }

    void unreadableLogoFileIsLeftInPlace() {
        // A folder where the logo file should be cannot be read as a file.
        QDir().mkpath(logoFile());
        TestHome::writeFile(logoFile() + QStringLiteral("/inside"), QByteArray("x"));
        UserDefaults::standard().setData(QStringLiteral("profile_logoData"), QByteArray("old"));
        Console::Capture capture;
        UserProfile& profile = UserProfile::shared();
        QVERIFY(!profile.logoData());
        QCOMPARE(capture.lines().size(), 1);
        QVERIFY(
            capture.lines().first().startsWith(QStringLiteral("Fehler beim Laden des Logos: ")));
        QVERIFY(QFileInfo(logoFile() + QStringLiteral("/inside")).exists());
        QVERIFY(!UserDefaults::standard().contains(QStringLiteral("profile_logoData")));
    }

private:
    std::unique_ptr<TestHome> m_home;
};

QTEST_MAIN(TestUserProfile)
#include "test_userprofile.moc"
