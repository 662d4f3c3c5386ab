#include "TestHome.h"

#include "app/AppDelegate.h"
#include "app/ContentView.h"
#include "app/FileNoticeAlert.h"
#include "app/KorvanstellApp.h"
#include "app/Popover.h"
#include "app/SingleInstance.h"
#include "customers/UserProfile.h"
#include "platform/Console.h"
#include "platform/FileNotices.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>

// What the user meets when the app starts: files that could not be read are
// told over the popover once.
class StartupTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void unreadableFilesAreToldOnceOverThePopover();
    void noticeWhileThePopoverIsOpenIsShownAtOnce();
    void showRequestBringsUpTheWindowWithoutATray();
    void instanceSocketIsTheUsersAlone();
    void endingWithTheLogoPickerOpenIsClean_data();
    void endingWithTheLogoPickerOpenIsClean();
    void endingRightAfterAStopKeepsTheEntry_data();
    void endingRightAfterAStopKeepsTheEntry();

private:
    std::unique_ptr<TestHome> m_home;
};

namespace {

QMessageBox* visibleAlert() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

QString alertText(QMessageBox* box) {
    return box->text() + QLatin1Char('\n') + box->informativeText();
}

} // namespace

void StartupTest::init() {
    m_home = std::make_unique<TestHome>();
    TimeTrackingStore::hasCleanedUserDefaults = true;
    AppSettings::resetShared();
    FileNotices::instance().take();
}

void StartupTest::cleanup() {
    AppSettings::resetShared();
    m_home.reset();
}

void StartupTest::unreadableFilesAreToldOnceOverThePopover() {
    const QString documents = m_home->documents();
    TestHome::writeFile(documents + QStringLiteral("/projects.json"), "[{\"id\":");
    QVERIFY(::mkfifo(QFile::encodeName(documents + QStringLiteral("/customers.json")).constData(),
                     0600) == 0);

    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    Popover* popover = delegate.popover();
    QVERIFY(!visibleAlert()); // nothing is on screen yet, so nothing is told yet
    popover->showRelativeTo(QRect(600, 0, 24, 24));
    delegate.contentView()->timeStore(); // the store loads once the popover is up

    QTRY_VERIFY(visibleAlert());
    QMessageBox* alert = visibleAlert();
    QCOMPARE(alert->parentWidget(), popover);
    QVERIFY(alert->width() > 0 && alert->height() > 0);
    QCOMPARE(alert->windowTitle(), QStringLiteral("Dateien nicht lesbar"));
    const QString text = alertText(alert);
    const QStringList aside =
        QDir(documents).entryList({QStringLiteral("projects.json.unreadable-*")});
    QVERIFY(aside.isEmpty()); // kept in place until a save would replace it
    QVERIFY2(text.contains(QStringLiteral("„projects.json“ im Ordner „%1“ konnte nicht gelesen "
                                          "werden")
                               .arg(documents)),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("aufbewahrt als „projects.json.unreadable-20")));
    QVERIFY(text.contains(QStringLiteral("„customers.json“ im Ordner „%1“ ist keine gewöhnliche "
                                         "Datei")
                              .arg(documents)));
    // The text is on screen inside the alert, not cut off at its edge.
    bool textShown = false;
    for (const QLabel* label : alert->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(QStringLiteral("customers.json"))) {
            textShown = label->width() > 100 && label->height() > 40 &&
                        alert->rect().contains(label->geometry());
        }
    }
    QVERIFY(textShown);
    const QString shots = QStringLiteral(PLUMEWARDEN_SCREENSHOTS);
    QDir().mkpath(shots);
    alert->grab().save(shots + QStringLiteral("/file-notice-alert.png"));
    popover->grab().save(shots + QStringLiteral("/file-notice-popover.png"));

    // The store made a project of its own; the first save keeps the file under
    // the name the alert gave.
    delegate.contentView()->timeStore().startTracking(QStringLiteral("Weiter"));
    QTRY_COMPARE(QDir(documents).entryList({QStringLiteral("projects.json.unreadable-*")}).size(),
                 1);
    QVERIFY(text.contains(
        QDir(documents).entryList({QStringLiteral("projects.json.unreadable-*")}).first()));

    alert->buttons().first()->click(); // "OK", its one button
    QTRY_VERIFY(!visibleAlert());

    // Told once: the next opening shows the popover alone.
    popover->close();
    popover->showRelativeTo(QRect(600, 0, 24, 24));
    QTest::qWait(50);
    QVERIFY(!visibleAlert());
    popover->close();
}

void StartupTest::noticeWhileThePopoverIsOpenIsShownAtOnce() {
    auto* content = new ContentView(1, AppSettings::shared());
    Popover popover(content);
    FileNoticeAlert alert(&popover);
    popover.showRelativeTo(QRect(600, 0, 24, 24));
    QTest::qWait(20);
    QVERIFY(!visibleAlert());

    const QString path =
        m_home->path(QStringLiteral(".config/Plumewarden/defaults/autoTrackingData"));
    FileNotices::instance().report(path, path + QStringLiteral(".unreadable-20260305-140709"));
    QTRY_VERIFY(visibleAlert());
    QCOMPARE(visibleAlert()->windowTitle(), QStringLiteral("Datei nicht lesbar"));
    QVERIFY(alertText(visibleAlert())
                .contains(QStringLiteral("„autoTrackingData.unreadable-20260305-140709“")));
    // A second report while it is up waits for it to close.
    FileNotices::instance().report(path + QStringLiteral("2"), QString());
    QTest::qWait(20);
    QPointer<QMessageBox> first = visibleAlert();
    QVERIFY(!alertText(first).contains(QStringLiteral("autoTrackingData2")));
    first->buttons().first()->click();
    QTRY_VERIFY(first.isNull());
    QTRY_VERIFY(visibleAlert());
    QVERIFY(alertText(visibleAlert()).contains(QStringLiteral("autoTrackingData2")));
    visibleAlert()->buttons().first()->click();
    QTRY_VERIFY(!visibleAlert());
}

void StartupTest::showRequestBringsUpTheWindowWithoutATray() {
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching(); // off screen there is no tray
    delegate.showPopover();                   // asked before the tray is given up: it waits
    QTRY_VERIFY_WITH_TIMEOUT(delegate.popover()->isVisible(), 5000);
    delegate.popover()->hide();
    delegate.showPopover();
    QVERIFY(delegate.popover()->isVisible());
    QVERIFY(delegate.popover()->width() > 0 && delegate.popover()->height() > 0);
    delegate.popover()->hide();
}

void StartupTest::instanceSocketIsTheUsersAlone() {
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    {
        SingleInstance instance;
        QCOMPARE(instance.claim(), SingleInstance::Outcome::first);
        const QString socket = SingleInstance::socketPath();
        QCOMPARE(QFileInfo(socket).absolutePath(), runtime.path());
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(socket).constData(), &info), 0);
        QVERIFY(S_ISSOCK(info.st_mode));
        QCOMPARE(info.st_uid, ::getuid());
        QCOMPARE(info.st_mode & 077, 0u); // neither group nor others
        QVERIFY(QFileInfo::exists(SingleInstance::lockFilePath()));
        // Another home is another instance, with a socket of its own.
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config + "-other");
        QVERIFY(SingleInstance::socketPath() != socket);
        qputenv("XDG_CONFIG_HOME", config);
    }
    qunsetenv("XDG_RUNTIME_DIR");
}

namespace {

// The child: the app's own start-up, with the logo picker opened the way the
// profile screen opens it. It says when the picker is on screen.
const char* const childVariable = "PLUMEWARDEN_TEST_START_WITH_LOGO_PICKER";

int runAppWithLogoPicker(int argc, char** argv) {
    QApplication application(argc, argv);
    KorvanstellApp app(application);
    QTimer::singleShot(0, [] { UserProfile::shared().loadLogoFromFile(); });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* window = qobject_cast<QWidget*>(UserProfile::shared().logoPickerWindow());
        if (window && window->isVisible()) {
            poll.stop();
            std::puts("picker open");
            std::fflush(stdout);
        }
    });
    poll.start(10);
    return app.run();
}

// The child: the app's own start-up with a large projects file; as soon as its
// store exists it stops a timer and says so, and it is ended right then, while
// the save is still on its way to disk.
const char* const stoppingChildVariable = "PLUMEWARDEN_TEST_END_AFTER_A_STOP";

int runAppStoppingATimer(int argc, char** argv) {
    QApplication application(argc, argv);
    KorvanstellApp app(application);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* content = qobject_cast<ContentView*>(widget)) {
                poll.stop();
                TimeTrackingStore& store = content->timeStore();
                store.startTracking(QStringLiteral("Letzter Eintrag"));
                store.stopTracking(store.activeEntries().begin().key());
                std::puts("stopped");
                std::fflush(stdout);
                return;
            }
        }
    });
    poll.start(10);
    return app.run();
}

} // namespace

void StartupTest::endingWithTheLogoPickerOpenIsClean_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (kill, logout)") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void StartupTest::endingWithTheLogoPickerOpenIsClean() {
    QFETCH(int, signal);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += child.readAllStandardOutput()).contains("picker open") ||
                                 child.state() != QProcess::Running,
                             20000);
    QVERIFY2(child.state() == QProcess::Running, output.constData());
    ::kill(pid_t(child.processId()), signal);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit); // a crash is a CrashExit
    QCOMPARE(child.exitCode(), 0);
}

void StartupTest::endingRightAfterAStopKeepsTheEntry_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (kill, logout)") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void StartupTest::endingRightAfterAStopKeepsTheEntry() {
    QFETCH(int, signal);
    // Some 40,000 entries: their file takes a while to write.
    Project project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Groß");
    for (int i = 0; i < 40000; ++i) {
        TimeEntry entry;
        entry.id = QUuid::createUuid();
        entry.taskName = QStringLiteral("Konzeption Startseite");
        entry.startTime = Date(757382400.0 + i * 3600.5);
        entry.endTime = Date(757382400.0 + i * 3600.5 + 1800.25);
        entry.projectId = project.id;
        project.entries.append(entry);
    }
    QString error;
    TestHome::writeFile(TimeTrackingStore::projectsFilePath(), *encodeProjects({project}, &error));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(stoppingChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    // Ended the moment it says so.
    QByteArray output;
    while (!output.contains("stopped") && child.waitForReadyRead(20000)) {
        output += child.readAllStandardOutput();
    }
    QVERIFY2(output.contains("stopped"), output.constData());
    ::kill(pid_t(child.processId()), signal);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    const auto saved =
        decodeProjects(TestHome::readFile(TimeTrackingStore::projectsFilePath()), &error);
    QVERIFY2(saved, qPrintable(error));
    QCOMPARE(saved->first().entries.size(), 40001);
    QCOMPARE(saved->first().entries.last().taskName, QStringLiteral("Letzter Eintrag"));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(childVariable)) {
        return runAppWithLogoPicker(argc, argv);
    }
    if (qEnvironmentVariableIsSet(stoppingChildVariable)) {
        return runAppStoppingATimer(argc, argv);
    }
    QApplication application(argc, argv);
    StartupTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
