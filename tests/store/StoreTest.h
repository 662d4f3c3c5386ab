#pragma once

#include "TestHome.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/UserDefaults.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

// The data store: start-up, the clean-up of old user defaults, the timers,
// the operations and the files each of them writes; and the settings.
class StoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartHasDefaultProjectAndNoFiles();
    void emptyProjectsFileGivesDefaultProject();
    void unreadableFilesAreReportedAndStartEmpty_data();
    void unreadableFilesAreReportedAndStartEmpty();
    void unreadableFileIsKeptAsideBeforeFirstSave_data();
    void unreadableFileIsKeptAsideBeforeFirstSave();
    void collectionsSurviveRestartButTimersDoNot();
    void tickAndChangeSignals();

    void cleanupRemovesLegacyKeysInOrder();
    void cleanupThreshold_data();
    void cleanupThreshold();
    void secondStorePrintsNoCleanup();

    void pausedTimerShowsConstantFigure();
    void stoppedEntrySpansPauses();
    void startWithoutProjectsCreatesDefault();
    void startWithIndexBeyondLastUsesFirst();
    void twoTimersInOneProject();
    void stopAfterProjectDeletedDropsEntry();
    void unknownTimerIdsChangeNothing();
    void resetAllDataEndsTimersKeepsOtherCollections();

    void deleteProjectIndexRules_data();
    void deleteProjectIndexRules();
    void entryAndInvoiceOperations();

    void operationWritesOnlyItsFile_data();
    void operationWritesOnlyItsFile();
    void nonFiniteRateIsNeverWritten();
    void failedLargeSaveLeavesOldFileAndNoTemporaryFile();
    void missingDocumentsFolderIsReported();

    void settingsFirstStartWritesNothing();
    void settingsLoadKeepsValueForUnknownText();
    void settingsFileMissingKeyFailsAsWhole();
    void settingsEveryAssignmentWrites();
    void settingsMigration_data();
    void settingsMigration();
    void settingsMigrationWinsOverFile();

private:
    QString documents() const { return m_home->documents(); }
    QString file(const QString& name) const { return documents() + QLatin1Char('/') + name; }
    void removeStoreFiles();
    QStringList storeFilesPresent() const;

    std::unique_ptr<TestHome> m_home;
};

namespace StoreTestSupport {

inline const QStringList storeFileNames{"projects.json", "customers.json", "savedNotes.json",
                                        "archivedInvoices.json", "app_settings.json"};

// A store file once every save has reached the disk.
inline QByteArray readWritten(const QString& path) {
    TimeTrackingStore::waitForWrites();
    return TestHome::readFile(path);
}

inline QJsonArray readArray(const QString& path) {
    return QJsonDocument::fromJson(readWritten(path)).array();
}

inline Customer makeCustomer(const QString& name) {
    Customer customer;
    customer.id = QUuid::createUuid();
    customer.name = name;
    return customer;
}

inline TimeEntry makeEntry(const QString& task, double start, double span) {
    TimeEntry entry;
    entry.id = QUuid::createUuid();
    entry.taskName = task;
    entry.startTime = Date(start);
    entry.endTime = Date(start + span);
    return entry;
}

inline QStringList asideFiles(const QString& folder, const QString& name) {
    return QDir(folder).entryList({name + QStringLiteral(".unreadable-*")}, QDir::Files);
}

} // namespace StoreTestSupport
