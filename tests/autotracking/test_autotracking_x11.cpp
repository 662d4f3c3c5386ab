// Runs against a real X server without a window manager (tests/common/with-xvfb):
// the test makes its own windows and sets _NET_ACTIVE_WINDOW on the root itself.
#include "IconValues.h"
#include "TestHome.h"
#include "XClient.h"

#include "autotracking/AutoTrackingModel.h"
#include "autotracking/X11FrontmostApplicationProvider.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace {

QImage decoded(const std::optional<QByteArray>& png) {
    return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32) : QImage();
}

} // namespace

Q_DECLARE_METATYPE(std::vector<quint32>)

class X11Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void reportsEachWindowInTurn();
    void malformedIconsGiveNoIcon_data();
    void malformedIconsGiveNoIcon();
    void malformedClassAndActiveWindow();
    void vanishedWindowsGiveNone();
    void changesOfClassAndIconAreSeen();
    void trackerRecordsRealWindows();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<XClient> m_x;
    std::unique_ptr<FrontmostApplicationProvider> m_provider;
};

void X11Test::init() {
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run under tests/common/with-xvfb");
    m_home = std::make_unique<TestHome>();
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_home->path(QStringLiteral("system"))));
    qputenv("LC_ALL", "de_DE.UTF-8"); // the language for the entries' names
    m_x = std::make_unique<XClient>();
    QVERIFY(m_x->ok());
    m_provider = makeX11FrontmostApplicationProvider();
}

void X11Test::cleanup() {
    m_provider.reset();
    m_x.reset();
    m_home.reset();
    qputenv("LC_ALL", "C.UTF-8");
}

void X11Test::reportsEachWindowInTurn() {
    const QString apps = m_home->path(QStringLiteral(".local/share/applications/"));
    TestHome::writeFile(apps + "alpha-app.desktop",
                        "[Desktop Entry]\nType=Application\nName=Alpha\nName[de]=Alpha-Programm\n"
                        "StartupWMClass=AlphaClass\n");
    QImage gamma(48, 48, QImage::Format_ARGB32);
    gamma.fill(qRgb(0, 0, 255));
    const QString gammaIcon = m_home->path(QStringLiteral("gamma.png"));
    QVERIFY(gamma.save(gammaIcon));
    TestHome::writeFile(apps + "gamma.desktop", "[Desktop Entry]\nType=Application\nName=Gamma\n"
                                                "Icon=" +
                                                    gammaIcon.toUtf8() + "\n");

    const xcb_window_t a = m_x->createWindow("alpha", "AlphaClass");
    Values alphaIcon;
    appendIcon(alphaIcon, 16, 16, 0xFFFF0000);
    appendIcon(alphaIcon, 32, 32, 0xFF00FF00);
    appendIcon(alphaIcon, 48, 48, 0xFF0000FF);
    m_x->setIcon(a, alphaIcon);
    const xcb_window_t b = m_x->createWindow("beta-instance", "Beta");
    Values betaIcon;
    appendIcon(betaIcon, 64, 64, 0x80FFFFFF);
    m_x->setIcon(b, betaIcon);
    const xcb_window_t c = m_x->createWindow("gamma", "Gamma"); // no _NET_WM_ICON

    m_x->activate(a);
    auto app = m_provider->frontmostApplication();
    QVERIFY(app);
    QCOMPARE(app->identifier, QStringLiteral("alpha-app"));
    QCOMPARE(app->name, QStringLiteral("Alpha-Programm"));
    QImage icon = decoded(m_provider->iconPng(*app));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.pixel(3, 3), 0xFF00FF00u);

    m_x->activate(b);
    app = m_provider->frontmostApplication();
    QVERIFY(app);
    QCOMPARE(app->identifier, QStringLiteral("Beta"));
    QCOMPARE(app->name, QStringLiteral("Beta"));
    icon = decoded(m_provider->iconPng(*app));
    QCOMPARE(icon.size(), QSize(64, 64));
    QCOMPARE(icon.pixel(0, 0), 0x80FFFFFFu);

    m_x->activate(c);
    app = m_provider->frontmostApplication();
    QCOMPARE(app->identifier, QStringLiteral("gamma"));
    QCOMPARE(app->name, QStringLiteral("Gamma"));
    icon = decoded(m_provider->iconPng(*app));
    QCOMPARE(icon.size(), QSize(32, 32)); // the entry's icon, scaled down
    QCOMPARE(icon.pixel(1, 1), 0xFF0000FFu);

    m_x->activate(a);
    QCOMPARE(m_provider->frontmostApplication()->identifier, QStringLiteral("alpha-app"));

    m_x->activate(XCB_NONE);
    QVERIFY(!m_provider->frontmostApplication());
}

void X11Test::malformedIconsGiveNoIcon_data() {
    QTest::addColumn<quint32>("type"); // 0: CARDINAL
    QTest::addColumn<int>("format");
    QTest::addColumn<std::vector<quint32>>("values");
    QTest::newRow("short data") << 0u << 32 << Values{32, 32, 0xFFFFFFFF, 0xFFFFFFFF};
    QTest::newRow("size alone") << 0u << 32 << Values{32};
    QTest::newRow("more pixels than data") << 0u << 32 << Values(2 + 1000, 64);
    QTest::newRow("width times height overflows")
        << 0u << 32 << Values{0xFFFFFFFF, 0xFFFFFFFF, 1, 2, 3};
    QTest::newRow("zero size") << 0u << 32 << Values{0, 0, 1, 2, 3};
    Values whole;
    appendIcon(whole, 16, 16, 0xFFFFFFFF);
    QTest::newRow("wrong type") << quint32(XCB_ATOM_STRING) << 32 << whole;
    QTest::newRow("wrong format") << 0u << 16 << whole;
    QTest::newRow("bytes as text") << quint32(XCB_ATOM_STRING) << 8 << Values{0x41414141};
}

void X11Test::malformedIconsGiveNoIcon() {
    QFETCH(quint32, type);
    QFETCH(int, format);
    QFETCH(std::vector<quint32>, values);
    const xcb_window_t window = m_x->createWindow("broken", "Broken");
    // The count is in units of the format, so the same bytes are sent whatever it is.
    const uint32_t count = uint32_t(values.size() * 4 / (format / 8));
    m_x->set(window, m_x->iconAtom(), type ? type : quint32(XCB_ATOM_CARDINAL), uint8_t(format),
             values.data(), count);
    m_x->activate(window);

    QElapsedTimer elapsed;
    elapsed.start();
    const auto app = m_provider->frontmostApplication();
    QVERIFY(app);
    QCOMPARE(app->identifier, QStringLiteral("Broken"));
    QVERIFY(!m_provider->iconPng(*app));
    QVERIFY(elapsed.elapsed() < 2000);
}

void X11Test::malformedClassAndActiveWindow() {
    // WM_CLASS of the wrong type: the window is in front, but nameless.
    const xcb_window_t numbers = m_x->createWindow("x", "y");
    const quint32 wrong[] = {1, 2, 3};
    m_x->set(numbers, XCB_ATOM_WM_CLASS, XCB_ATOM_CARDINAL, 32, wrong, 3);
    m_x->activate(numbers);
    auto app = m_provider->frontmostApplication();
    QVERIFY(app);
    QVERIFY(!app->identifier);
    QVERIFY(!app->name);

    // Only an instance, without terminator.
    const xcb_window_t bare = m_x->createWindow("x", "y");
    m_x->set(bare, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, "lonely", 6);
    m_x->activate(bare);
    app = m_provider->frontmostApplication();
    QCOMPARE(app->identifier, QStringLiteral("lonely"));

    // _NET_ACTIVE_WINDOW itself of the wrong type, or empty.
    m_x->setRootActive(XCB_ATOM_STRING, 8, "abcd", 4);
    QVERIFY(!m_provider->frontmostApplication());
    m_x->setRootActive(XCB_ATOM_WINDOW, 32, nullptr, 0);
    QVERIFY(!m_provider->frontmostApplication());
}

void X11Test::vanishedWindowsGiveNone() {
    const xcb_window_t window = m_x->createWindow("doomed", "Doomed");
    m_x->activate(window);
    const auto app = m_provider->frontmostApplication();
    QCOMPARE(app->identifier, QStringLiteral("Doomed")); // now remembered by the provider

    m_x->destroy(window);
    QVERIFY(!m_provider->frontmostApplication());
    QVERIFY(!m_provider->iconPng(*app));

    // An id that never was a window.
    m_x->activate(xcb_window_t(0x1FFFFF));
    QVERIFY(!m_provider->frontmostApplication());

    // Still answering afterwards.
    const xcb_window_t next = m_x->createWindow("next", "Next");
    m_x->activate(next);
    QCOMPARE(m_provider->frontmostApplication()->identifier, QStringLiteral("Next"));
}

void X11Test::changesOfClassAndIconAreSeen() {
    const xcb_window_t window = m_x->createWindow("late", "");
    m_x->activate(window);
    QCOMPARE(m_provider->frontmostApplication()->identifier, QStringLiteral("late"));

    m_x->setClass(window, "late", "LateClass");
    Values icon;
    appendIcon(icon, 32, 32, 0xFF123456);
    m_x->setIcon(window, icon);
    m_x->sync();
    auto app = m_provider->frontmostApplication();
    QCOMPARE(app->identifier, QStringLiteral("LateClass"));
    QCOMPARE(decoded(m_provider->iconPng(*app)).pixel(0, 0), 0xFF123456u);

    icon.clear();
    appendIcon(icon, 32, 32, 0xFF654321);
    m_x->setIcon(window, icon);
    m_x->sync();
    app = m_provider->frontmostApplication();
    QCOMPARE(decoded(m_provider->iconPng(*app)).pixel(0, 0), 0xFF654321u);
}

void X11Test::trackerRecordsRealWindows() {
    const xcb_window_t a = m_x->createWindow("editor", "Editor");
    Values icon;
    appendIcon(icon, 32, 32, 0xFF336699);
    m_x->setIcon(a, icon);
    const xcb_window_t b = m_x->createWindow("viewer", "Viewer");
    QDir().mkpath(m_home->path(QStringLiteral("defaults")));
    UserDefaults defaults(m_home->path(QStringLiteral("defaults")));

    m_x->activate(a);
    AutoTrackingManager manager(*m_provider, &defaults);
    manager.startTracking();
    Clock::advance(90);
    m_x->activate(b);
    manager.updateCurrentSession();
    manager.stopTracking();

    QCOMPARE(manager.dailyUsageData().size(), 1);
    const QList<AppUsageSession>& sessions = manager.dailyUsageData()[0].sessions;
    QCOMPARE(sessions.size(), 2);
    QCOMPARE(sessions[0].appName, QStringLiteral("Editor"));
    QCOMPARE(sessions[0].duration(Clock::now()), 90.0);
    QCOMPARE(decoded(sessions[0].iconData).size(), QSize(32, 32));
    QCOMPARE(sessions[1].bundleIdentifier, QStringLiteral("Viewer"));
    QVERIFY(!sessions[1].iconData);
}

QTEST_GUILESS_MAIN(X11Test)
#include "test_autotracking_x11.moc"
