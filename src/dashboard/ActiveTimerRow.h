#pragma once

#include "platform/Date.h"
#include "ui/RoundedPanel.h"

#include <QString>

class OneLineLabel;
class QLabel;

// One running or paused timer on the dashboard: task, project and start on
// the left, the elapsed time (orange and marked "Pausiert" while paused, blue
// while running) on the right. Updated in place; a text is set only when it
// changed.
class ActiveTimerRow : public RoundedPanel {
    Q_OBJECT
public:
    ActiveTimerRow(const QString& projectName, const QString& taskName, Date startTime,
                   double duration, bool isPaused, QWidget* parent = nullptr);

    void setValues(const QString& projectName, const QString& taskName, Date startTime,
                   double duration, bool isPaused);

    QString projectName() const { return m_projectName; }
    QString taskName() const { return m_taskName; }
    Date startTime() const { return m_startTime; }
    double duration() const { return m_duration; }
    bool isPaused() const { return m_isPaused; }
    // The start in the short time style ("14:07"), shown after "Gestartet: ".
    QString formattedStartTime() const;

    OneLineLabel* taskLabel() const { return m_task; }
    OneLineLabel* projectLabel() const { return m_project; }
    QLabel* startLabel() const { return m_start; }
    QLabel* durationLabel() const { return m_durationLabel; }
    QLabel* pausedBadge() const { return m_badge; }

private:
    QString m_projectName;
    QString m_taskName;
    Date m_startTime;
    double m_duration = 0;
    bool m_isPaused = false;
    bool m_built = false;

    OneLineLabel* m_task;
    OneLineLabel* m_project;
    QLabel* m_start;
    QLabel* m_durationLabel;
    QLabel* m_badge;
};
