#pragma once

#include "TestHome.h"

#include "platform/Clock.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"

#include <QString>
#include <memory>

// A fresh home, settings and store for one test: the store starts with the
// one project "Standardprojekt" it makes itself.
struct StoreFixture {
    TestHome home;
    std::unique_ptr<TimeTrackingStore> store;

    StoreFixture() {
        TimeTrackingStore::hasCleanedUserDefaults = false;
        AppSettings::resetShared();
        store = std::make_unique<TimeTrackingStore>();
    }
    ~StoreFixture() {
        store.reset();
        AppSettings::resetShared();
    }

    // A finished entry of the project at `index`, started `start` seconds after
    // the fixed test moment, lasting `seconds`.
    TimeEntry addEntry(int index, const QString& task, double start, double seconds,
                       std::optional<double> ownRate = std::nullopt) {
        TimeEntry entry;
        entry.id = QUuid::createUuid();
        entry.taskName = task;
        entry.startTime = Clock::now().addingSeconds(start);
        entry.endTime = entry.startTime.addingSeconds(seconds);
        entry.projectId = store->projects().at(index).id;
        entry.hourlyRate = ownRate;
        store->addManualEntry(store->projects().at(index).id, entry);
        return entry;
    }
};
