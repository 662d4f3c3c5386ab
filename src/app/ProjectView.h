#pragma once

#include "platform/Date.h"
#include "store/TimeTrackingStore.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class CardView;
class OneLineLabel;
class ProjectEntriesCard;
class ProjectSettingsView;
class ProjectToolbar;
class ProminentButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class RunningTimerCard;
class SymbolButton;

// The screen of one project: header, running timers, task input, entries and,
// at the bottom, the place of the project's button row. It finds its project
// by index at every read; an index that names no project shows the
// placeholder "Fehler", on which nothing that changes data can run.
class ProjectView : public QWidget {
    Q_OBJECT
public:
    ProjectView(TimeTrackingStore& timeStore, int projectIndex, QWidget* parent = nullptr);
    ~ProjectView() override;

    int projectIndex() const { return m_projectIndex; }
    // The project at the index, or a placeholder (new id at every read).
    Project project() const;
    bool hasProject() const;
    Date currentTime() const { return m_currentTime; }
    bool isProcessing() const { return m_isProcessing; }

    // "Start": a timer for the typed task in this screen's project.
    void start();
    void showProjectSettings();
    // The screen's one-second clock: running figures advance.
    void advanceClock();

    // An OneLineLabel: long names end in "…" with the full name as tooltip.
    QLabel* headerLabel() const;
    QLineEdit* taskField() const { return m_taskField; }
    ProminentButton* startButton() const { return m_startButton; }
    QWidget* runningTimersSection() const { return m_timersSection; }
    QScrollArea* runningTimersArea() const { return m_timersScroll; }
    QList<RunningTimerCard*> timerCards() const { return m_timerCards; }
    ProjectEntriesCard* entriesCard() const { return m_entriesCard; }
    CardView* emptyEntriesCard() const { return m_emptyCard; }
    ProjectSettingsView* projectSettingsSheet() const;
    // Where the project's button row goes.
    QVBoxLayout* buttonRowLayout() const { return m_buttonRow; }
    ProjectToolbar* toolbar() const { return m_toolbar; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onStoreChanged();
    void refresh();
    void refreshTimers();
    void fitTimersArea();
    void updateTaskInput();

    TimeTrackingStore& m_timeStore;
    const int m_projectIndex;
    Date m_currentTime;
    QTimer m_timer;
    bool m_isProcessing = false;
    bool m_focusBeforeStart = false;
    bool m_dirty = true;
    int m_timersHeight = -1;

    OneLineLabel* m_header;
    QWidget* m_timersSection;
    QScrollArea* m_timersScroll;
    QVBoxLayout* m_timersLayout;
    QList<RunningTimerCard*> m_timerCards;
    QLineEdit* m_taskField;
    ProminentButton* m_startButton;
    CardView* m_emptyCard;
    ProjectEntriesCard* m_entriesCard;
    QVBoxLayout* m_buttonRow;
    ProjectToolbar* m_toolbar;
    QPointer<ProjectSettingsView> m_settingsSheet;
};
