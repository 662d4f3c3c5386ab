#pragma once

#include "app/CardView.h"
#include "platform/Date.h"
#include "store/TimeTrackingStore.h"

#include <QUuid>

class OneLineLabel;
class QLabel;
class SymbolButton;

// One running or paused timer of the project screen: its task, the elapsed
// time, and the pause/resume and stop buttons.
class RunningTimerCard : public CardView {
    Q_OBJECT
public:
    RunningTimerCard(TimeTrackingStore& timeStore, const QUuid& entryId, QWidget* parent = nullptr);

    QUuid entryId() const { return m_entryId; }
    // Redraws from the timer's state at `now`; text is set only when it changed.
    void update(const TimeTrackingStore::ActiveEntryState& state, Date now);

    // The figure of a timer: time since its start less all pauses.
    static QString formattedElapsedTime(const TimeTrackingStore::ActiveEntryState& state, Date now);

    // An OneLineLabel, as the project header.
    QLabel* taskLabel() const;
    QLabel* elapsedLabel() const { return m_elapsed; }
    SymbolButton* pauseResumeButton() const { return m_pauseResume; }
    SymbolButton* stopButton() const { return m_stop; }
    bool isPaused() const { return m_paused; }

private:
    TimeTrackingStore& m_timeStore;
    QUuid m_entryId;
    bool m_paused = false;
    OneLineLabel* m_task;
    QLabel* m_elapsed;
    SymbolButton* m_pauseResume;
    SymbolButton* m_stop;
};
