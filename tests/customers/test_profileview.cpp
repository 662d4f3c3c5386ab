#include "TestHome.h"
#include "WidgetChecks.h"

#include "customers/LogoPickerView.h"
#include "customers/LogoPickerWindow.h"
#include "customers/ProfileView.h"
#include "customers/UserProfile.h"
#include "platform/Console.h"
#include "ui/CustomStyles.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include <memory>

namespace {

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QJsonObject storedProfile() {
    return QJsonDocument::fromJson(TestHome::readFile(UserProfile::profileDataFilePath())).object();
}

// Types `text` one key event per character, as a user does (also ä, ß, €).
void typeInto(QLineEdit* edit, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

} // namespace

class TestProfileView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LogoPickerWindow::install(); }
    void init() {
        UserProfile::resetShared();
        m_home = std::make_unique<TestHome>();
        m_view = std::make_unique<ProfileView>(UserProfile::shared());
        m_view->resize(370, 604);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void cleanup() {
        m_view.reset();
        UserProfile::resetShared();
        m_home.reset();
    }

    void eachFieldIsWrittenOnEveryKeystroke_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("accessibleName");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Firma") << "companyName"
                               << "Firma"
                               << "Ihre Firma GmbH"
                               << "AB";
        QTest::newRow("Name") << "fullName"
                              << "Name"
                              << "Max Mustermann"
                              << "Jörg Groß";
        QTest::newRow("Adresse") << "address"
                                 << "Adresse"
                                 << "Musterstraße 123"
                                 << "Hauptstr. 1";
        QTest::newRow("PLZ") << "postalCode"
                             << "PLZ"
                             << "12345"
                             << "01067";
        QTest::newRow("Ort") << "city"
                             << "Ort"
                             << "Musterstadt"
                             << "Köln";
        QTest::newRow("Land") << "country"
                              << "Land"
                              << "Deutschland"
                              << "Österreich";
        QTest::newRow("Telefon") << "phone"
                                 << "Telefon"
                                 << "+49 123 456789"
                                 << "+43 1 2";
        QTest::newRow("E-Mail") << "email"
                                << "E-Mail"
                                << "info@example.com"
                                << "a@b.de";
        QTest::newRow("Website") << "website"
                                 << "Website"
                                 << "www.example.com"
                                 << "x.de";
        QTest::newRow("Steuernummer") << "taxId"
                                      << "Steuernummer"
                                      << "123/456/78901"
                                      << "1/2";
        QTest::newRow("Finanzamt") << "taxOffice"
                                   << "Finanzamt"
                                   << "Finanzamt Musterstadt"
                                   << "FA Süd";
        QTest::newRow("USt-IdNr.") << "vatId"
                                   << "USt-IdNr."
                                   << "DE123456789"
                                   << "DE1";
        QTest::newRow("Bank") << "bankName"
                              << "Bank"
                              << "Musterbank"
                              << "GLS €";
        QTest::newRow("IBAN") << "iban"
                              << "IBAN"
                              << "DE89 3704 0044 0532 0130 00"
                              << "DE 1";
        QTest::newRow("BIC") << "bic"
                             << "BIC"
                             << "MUSTERDEXXX"
                             << "GENODEM1GLS";
    }

    void eachFieldIsWrittenOnEveryKeystroke() {
        QFETCH(QString, name);
        QFETCH(QString, accessibleName);
        QFETCH(QString, placeholder);
        QFETCH(QString, typed);
        UserProfile& profile = UserProfile::shared();
        QLineEdit* edit = m_view->field(name);
        QVERIFY(edit);
        QCOMPARE(edit->accessibleName(), accessibleName);
        QCOMPARE(edit->placeholderText(), placeholder);
        QVERIFY(isShownIn(edit, m_view->scrollArea()));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace); // "Land" starts with "Deutschland"
        const int writesBefore = profile.profileWriteCount();
        typeInto(edit, typed.left(1));
        QCOMPARE(storedProfile().value(name).toString(), typed.left(1));
        typeInto(edit, typed.mid(1));
        // Each keystroke is one assignment and one write, nothing trimmed.
        QCOMPARE(profile.profileWriteCount() - writesBefore, typed.size());
        QCOMPARE(storedProfile().value(name).toString(), typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(m_view->fieldNames().size(), 15);
    }

    void anEmptiedFieldStoresTheEmptyTextAndShowsItsPlaceholder() {
        QLineEdit* country = m_view->field("country");
        QCOMPARE(country->text(), QString("Deutschland"));
        country->setFocus();
        country->selectAll();
        QTest::keyClick(country, Qt::Key_Delete);
        QCOMPARE(UserProfile::shared().country(), QString());
        QCOMPARE(storedProfile().value("country").toString("missing"), QString());
        QVERIFY(country->text().isEmpty());
        QCOMPARE(country->placeholderText(), QString("Deutschland"));
    }

    void aChangeMadeElsewhereShowsAtOnce() {
        UserProfile& profile = UserProfile::shared();
        QLineEdit* city = m_view->field("city");
        city->setFocus();
        typeInto(city, "Bonn");
        const int writes = profile.profileWriteCount();
        profile.setCity("Berlin");
        QCOMPARE(city->text(), QString("Berlin"));
        // Showing it assigned nothing back.
        QCOMPARE(profile.profileWriteCount(), writes + 1);
    }

    void typedValuesStayWhenTheFileCannotBeWritten() {
        // A folder where the file belongs: every write fails.
        QVERIFY(QDir().mkpath(UserProfile::profileDataFilePath()));
        Console::Capture capture;
        QLineEdit* bank = m_view->field("bankName");
        bank->setFocus();
        typeInto(bank, "GLS");
        QVERIFY(capture.contains("Error saving profile data: "));
        QCOMPARE(bank->text(), QString("GLS"));
        QCOMPARE(UserProfile::shared().bankName(), QString("GLS"));
    }

    void logoCard_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRect>("imageRect"); // empty: "Kein Logo"
        QTest::newRow("no logo") << false << QByteArray() << QRect();
        QTest::newRow("wide") << true << png(800, 200) << QRect(0, 25, 200, 50);
        QTest::newRow("tall") << true << png(300, 600) << QRect(75, 0, 50, 100);
        QTest::newRow("empty bytes") << true << QByteArray() << QRect();
        QTest::newRow("not an image") << true << QByteArray("GIF89a? no") << QRect();
    }

    void logoCard() {
        QFETCH(bool, present);
        QFETCH(QByteArray, bytes);
        QFETCH(QRect, imageRect);
        UserProfile& profile = UserProfile::shared();
        profile.setLogoData(present ? std::optional<QByteArray>(bytes) : std::nullopt);
        LogoPreview* preview = m_view->logoPreview();
        QVERIFY(isShownIn(preview, m_view->scrollArea()));
        QCOMPARE(preview->size(), QSize(200, 100));
        QCOMPARE(preview->showsImage(), !imageRect.isEmpty());
        QCOMPARE(preview->imageRect(), imageRect);
        QCOMPARE(preview->accessibleDescription(),
                 imageRect.isEmpty() ? QString("Kein Logo") : QString());
        QVERIFY(isShownIn(m_view->chooseLogoButton(), m_view->scrollArea()));
        QCOMPARE(m_view->chooseLogoButton()->text(), QString("Logo auswählen"));
        // Offered whenever bytes are present, even bytes that do not decode.
        QCOMPARE(m_view->removeLogoButton()->isVisible(), present);
        if (!present) {
            return;
        }
        QVERIFY(isShownIn(m_view->removeLogoButton(), m_view->scrollArea()));
        QCOMPARE(m_view->removeLogoButton()->text(), QString("Logo entfernen"));
        QVERIFY(QFile::exists(UserProfile::logoFilePath()));
        m_view->removeLogoButton()->click();
        QCOMPARE(profile.logoData(), std::nullopt);
        QVERIFY(!QFile::exists(UserProfile::logoFilePath()));
        QVERIFY(!m_view->removeLogoButton()->isVisible());
        QVERIFY(!preview->showsImage());
    }

    void chosenLogoShowsAtOnce() {
        const QString pictures = m_home->path("Pictures");
        QDir().mkpath(pictures);
        QImage image(400, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(pictures + "/logo.png"));
        QTest::mouseClick(m_view->chooseLogoButton(), Qt::LeftButton);
        UserProfile& profile = UserProfile::shared();
        QTRY_VERIFY(profile.logoPickerWindow());
        auto* picker =
            qobject_cast<QWidget*>(profile.logoPickerWindow())->findChild<LogoPickerView*>();
        QVERIFY(picker);
        QTRY_VERIFY(!picker->isLoading());
        picker->handleSelection(pictures + "/logo.png");
        picker->confirm();
        QVERIFY(m_view->logoPreview()->showsImage());
        QCOMPARE(m_view->logoPreview()->imageRect(), QRect(0, 25, 200, 50));
        QVERIFY(m_view->removeLogoButton()->isVisible());
    }

    void headingsFollowTheColourScheme() {
        const QList<SectionHeader*> headers = m_view->findChildren<SectionHeader*>();
        QStringList titles;
        for (SectionHeader* header : headers) {
            titles << header->title();
        }
        QCOMPARE(titles, QStringList({"Firmenlogo", "Kontaktdaten", "Steuer- und Bankdaten"}));
        CustomStyles::applyScheme(m_view.get(), true);
        for (SectionHeader* header : headers) {
            QCOMPARE(header->symbolColor(), QColor(Qt::white));
            QCOMPARE(header->titleColor(), QColor(Qt::white));
        }
        CustomStyles::applyScheme(m_view.get(), false);
        const QPalette light = CustomStyles::palette(false);
        for (SectionHeader* header : headers) {
            QCOMPARE(header->symbolColor(),
                     CustomStyles::color(light, CustomStyles::SystemColor::accent));
            QCOMPARE(header->titleColor(),
                     CustomStyles::color(light, CustomStyles::SystemColor::primary));
        }
        // The cards share the width of the screen, inside it.
        for (QWidget* card : m_view->cards()) {
            QVERIFY(card->isVisible());
            QVERIFY(card->width() > 300);
            QVERIFY(card->width() <= m_view->scrollArea()->viewport()->width());
        }
    }

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<ProfileView> m_view;
};

QTEST_MAIN(TestProfileView)
#include "test_profileview.moc"
