#include "IconValues.h"
#include "TestHome.h"

#include "autotracking/AppIcons.h"
#include "autotracking/DesktopEntries.h"

#include <QDir>
#include <QImage>
#include <QtTest>

#include <sys/time.h>
#include <vector>

namespace {

QImage decoded(const std::optional<QByteArray>& png) {
    return png ? QImage::fromData(*png, "PNG") : QImage();
}

void writeEntry(const QString& path, const QByteArray& body) {
    TestHome::writeFile(path, "[Desktop Entry]\nType=Application\n" + body);
}

// Moves a folder's time back, as a change long after the last look would.
void ageFolder(const QString& path) {
    const struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimes(QFile::encodeName(path).constData(), times);
}

} // namespace

Q_DECLARE_METATYPE(std::vector<quint32>)

class DesktopTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void netWmIconPicksTheSizeClosestTo32_data();
    void netWmIconPicksTheSizeClosestTo32();
    void netWmIconKeepsColoursUnpremultiplied();

    void userLanguages_data();
    void userLanguages();
    void parseReadsTheMainGroup();
    void matchFollowsClassInstanceAndFileName();
    void userEntriesHideSystemOnesAndNewOnesAreFound();
    void iconFilesFromThemeAndPaths();
};

void DesktopTest::netWmIconPicksTheSizeClosestTo32_data() {
    QTest::addColumn<std::vector<quint32>>("values");
    QTest::addColumn<QSize>("size"); // invalid: no icon

    Values three;
    appendIcon(three, 16, 16, 0xFF0000FF);
    appendIcon(three, 32, 32, 0xFF00FF00);
    appendIcon(three, 48, 48, 0xFFFF0000);
    QTest::newRow("16, 32, 48") << three << QSize(32, 32);

    Values around;
    appendIcon(around, 64, 64, 0xFF00FF00);
    appendIcon(around, 24, 24, 0xFF00FF00);
    QTest::newRow("64 or 24") << around << QSize(24, 24);

    Values wide;
    appendIcon(wide, 40, 20, 0xFF00FF00);
    QTest::newRow("not square") << wide << QSize(40, 20);

    Values cut = three;
    cut.resize(2 + 256 + 2 + 100); // the 32 × 32 entry claims more than is there
    QTest::newRow("second entry cut short") << cut << QSize(16, 16);

    QTest::newRow("short data") << Values{32, 32, 1, 2, 3} << QSize();
    QTest::newRow("width times height overflows")
        << Values{0xFFFFFFFF, 0xFFFFFFFF, 1, 2, 3, 4} << QSize();
    QTest::newRow("product overflows 32 bits") << Values{0x10000, 0x10000, 1, 2} << QSize();
    Values larger(2 + 2000 * 2, 0xFF000000);
    larger[0] = 2000;
    larger[1] = 2;
    QTest::newRow("side over the limit") << larger << QSize();
    QTest::newRow("zero width") << Values{0, 16, 1, 2} << QSize();
    QTest::newRow("width alone") << Values{16} << QSize();
    QTest::newRow("empty") << Values{} << QSize();
}

void DesktopTest::netWmIconPicksTheSizeClosestTo32() {
    QFETCH(std::vector<quint32>, values);
    QFETCH(QSize, size);
    const auto png = AppIcons::pngFromNetWmIcon(values.data(), values.size());
    QCOMPARE(png.has_value(), size.isValid());
    if (png) {
        QCOMPARE(decoded(png).size(), size);
    }
}

void DesktopTest::netWmIconKeepsColoursUnpremultiplied() {
    Values values;
    appendIcon(values, 32, 32, 0x80FF8000);
    const auto png = AppIcons::pngFromNetWmIcon(values.data(), values.size());
    QVERIFY(png);
    QVERIFY(png->size() < 2048);
    QCOMPARE(decoded(png).convertToFormat(QImage::Format_ARGB32).pixel(5, 5), 0x80FF8000u);
}

void DesktopTest::userLanguages_data() {
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QStringList>("languages");
    QTest::newRow("country, encoding, modifier")
        << QByteArray() << QByteArray("de_DE.UTF-8@euro")
        << QStringList{"de_DE@euro", "de_DE", "de@euro", "de"};
    QTest::newRow("language only") << QByteArray() << QByteArray("fr") << QStringList{"fr"};
    QTest::newRow("LC_ALL first") << QByteArray("de_AT.UTF-8") << QByteArray("en_US.UTF-8")
                                  << QStringList{"de_AT", "de"};
    QTest::newRow("C locale") << QByteArray("C.UTF-8") << QByteArray("de_DE") << QStringList{};
}

void DesktopTest::userLanguages() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lang);
    QFETCH(QStringList, languages);
    const QByteArray oldAll = qgetenv("LC_ALL");
    const QByteArray oldLang = qgetenv("LANG");
    qputenv("LC_ALL", lcAll);
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", lang);
    const QStringList found = DesktopEntries::userLanguages();
    qputenv("LC_ALL", oldAll);
    qputenv("LANG", oldLang);
    QCOMPARE(found, languages);
}

void DesktopTest::parseReadsTheMainGroup() {
    const QStringList german{"de_DE", "de"};
    const QByteArray entry = "# comment\n[Desktop Entry]\nType=Application\nName=Text\\sEditor\n"
                             "Name[de]=Texteditor\nName[fr]=Éditeur\nIcon=accessories-text-editor\n"
                             "StartupWMClass=Gedit\n\n[Desktop Action new]\nName=New Window\n"
                             "Name[de]=Neues Fenster\n";
    const auto parsed = DesktopEntries::parse(entry, QStringLiteral("org.gnome.gedit"), german);
    QVERIFY(parsed);
    QCOMPARE(parsed->id, QStringLiteral("org.gnome.gedit"));
    QCOMPARE(parsed->name, QStringLiteral("Texteditor"));
    QCOMPARE(parsed->startupWMClass, QStringLiteral("Gedit"));
    QCOMPARE(parsed->icon, QStringLiteral("accessories-text-editor"));
    QCOMPARE(DesktopEntries::parse(entry, QStringLiteral("x"), {})->name,
             QStringLiteral("Text Editor"));

    const QByteArray preferCountry = "[Desktop Entry]\nType=Application\nName=Color\n"
                                     "Name[de]=Farbe\nName[de_DE]=Farbwahl\n";
    QCOMPARE(DesktopEntries::parse(preferCountry, QStringLiteral("x"), german)->name,
             QStringLiteral("Farbwahl"));

    QVERIFY(!DesktopEntries::parse("[Desktop Entry]\nType=Link\nName=Web\n", "x", german));
    QVERIFY(!DesktopEntries::parse("[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n",
                                   "x", german));
    QVERIFY(!DesktopEntries::parse("[Desktop Entry]\nType=Application\n", "x", german));
    QVERIFY(!DesktopEntries::parse("[Other]\nType=Application\nName=A\n", "x", german));
    QVERIFY(!DesktopEntries::parse(QByteArray(5000, '\0'), "x", german));
}

void DesktopTest::matchFollowsClassInstanceAndFileName() {
    TestHome home;
    qputenv("XDG_DATA_DIRS", QFile::encodeName(home.path(QStringLiteral("system"))));
    const QString apps = home.path(QStringLiteral(".local/share/applications/"));
    writeEntry(apps + "org.gnome.Terminal.desktop",
               "Name=Terminal\nStartupWMClass=Gnome-terminal\n");
    writeEntry(apps + "firefox-esr.desktop", "Name=Firefox ESR\n");
    writeEntry(apps + "org.kde.dolphin.desktop", "Name=Dolphin\n");
    writeEntry(apps + "kde4/okular.desktop", "Name=Okular\n");
    writeEntry(apps + "broken.desktop", QByteArray(300 * 1024, 'x'));

    DesktopEntries entries;
    const auto id = [&](const char* wmClass, const char* instance) {
        const auto entry =
            entries.match(QString::fromLatin1(wmClass), QString::fromLatin1(instance));
        return entry ? entry->id : QString();
    };
    QCOMPARE(id("Gnome-terminal", "gnome-terminal-server"), QStringLiteral("org.gnome.Terminal"));
    QCOMPARE(id("Navigator", "firefox-esr"), QStringLiteral("firefox-esr"));
    QCOMPARE(id("Firefox-esr", "Navigator"), QStringLiteral("firefox-esr"));
    QCOMPARE(id("dolphin", "dolphin"), QStringLiteral("org.kde.dolphin"));
    QCOMPARE(id("kde4-okular", ""), QStringLiteral("kde4-okular"));
    QCOMPARE(id("XTerm", "xterm"), QString());
    QCOMPARE(id("", ""), QString());
    QCOMPARE(entries.match(QStringLiteral("Gnome-terminal"), {})->name, QStringLiteral("Terminal"));
    qunsetenv("XDG_DATA_DIRS");
}

void DesktopTest::userEntriesHideSystemOnesAndNewOnesAreFound() {
    TestHome home;
    const QString system = home.path(QStringLiteral("system"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system + QStringLiteral(":relative/ignored")));
    const QString user = home.path(QStringLiteral(".local/share/applications/"));
    writeEntry(system + "/applications/editor.desktop", "Name=System Editor\n");
    writeEntry(system + "/applications/viewer.desktop", "Name=Viewer\n");
    writeEntry(user + "editor.desktop", "Name=My Editor\n");
    writeEntry(user + "viewer.desktop", "Name=Viewer\nHidden=true\n");
    QCOMPARE(DesktopEntries::dataFolders().size(), 2);

    DesktopEntries entries;
    QCOMPARE(entries.match(QStringLiteral("editor"), {})->name, QStringLiteral("My Editor"));
    QVERIFY(!entries.match(QStringLiteral("viewer"), {}));

    // Installed later: found once its folder has changed.
    ageFolder(user);
    QVERIFY(!entries.match(QStringLiteral("painter"), {}));
    writeEntry(user + "painter.desktop", "Name=Painter\n");
    QCOMPARE(entries.match(QStringLiteral("painter"), {})->name, QStringLiteral("Painter"));
    qunsetenv("XDG_DATA_DIRS");
}

void DesktopTest::iconFilesFromThemeAndPaths() {
    TestHome home;
    const QString data = home.path(QStringLiteral("share"));
    QImage big(48, 48, QImage::Format_ARGB32);
    big.fill(Qt::red);
    QDir().mkpath(data + "/icons/hicolor/48x48/apps");
    QVERIFY(big.save(data + "/icons/hicolor/48x48/apps/painter.png"));
    QDir().mkpath(data + "/pixmaps");
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::blue);
    QVERIFY(small.save(data + "/pixmaps/old.png"));
    TestHome::writeFile(data + "/pixmaps/junk.png", "not an image");

    const QStringList folders{data};
    const QString painter = AppIcons::findIconFile(QStringLiteral("painter"), folders);
    QCOMPARE(painter, data + "/icons/hicolor/48x48/apps/painter.png");
    QCOMPARE(AppIcons::findIconFile(QStringLiteral("old.png"), folders), data + "/pixmaps/old.png");
    QCOMPARE(AppIcons::findIconFile(painter, {}), painter);
    QCOMPARE(AppIcons::findIconFile(QStringLiteral("missing"), folders), QString());
    QCOMPARE(AppIcons::findIconFile(QStringLiteral("../pixmaps/old"), folders), QString());

    QCOMPARE(decoded(AppIcons::pngFromImageFile(painter)).size(), QSize(32, 32));
    QCOMPARE(decoded(AppIcons::pngFromImageFile(data + "/pixmaps/old.png")).size(), QSize(16, 16));
    QVERIFY(!AppIcons::pngFromImageFile(data + "/pixmaps/junk.png"));
    QVERIFY(!AppIcons::pngFromImageFile(data + "/nothing.png"));
}

QTEST_GUILESS_MAIN(DesktopTest)
#include "test_autotracking_desktop.moc"
