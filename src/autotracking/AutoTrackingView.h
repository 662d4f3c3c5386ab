#pragma once

#include <QWidget>

class AutoTrackingManager;
class CalendarView;
class PlainButton;
class QLabel;
class QMessageBox;
class SwitchToggle;

// The "Auto-Tracking" tab: the tracker's switch, what it is recording, the
// usage calendar and deleting all recorded usage.
class AutoTrackingView : public QWidget {
    Q_OBJECT
public:
    explicit AutoTrackingView(AutoTrackingManager& autoTrackingManager, QWidget* parent = nullptr);

    AutoTrackingManager& autoTrackingManager() const { return m_autoTrackingManager; }

    SwitchToggle* trackingSwitch() const { return m_switch; }
    QLabel* statusDot() const { return m_dot; }
    QLabel* statusLabel() const { return m_status; }
    // "Aktuell: " and the application in front; hidden while there is none.
    QLabel* currentLabel() const { return m_current; }
    CalendarView* calendar() const { return m_calendar; }
    PlainButton* clearButton() const { return m_clear; }

    // The delete button's action: asks, then deletes every recorded day.
    QMessageBox* confirmClearData();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onManagerChanged();
    void refresh();
    void updateDot();
    void updateCurrentText();

    AutoTrackingManager& m_autoTrackingManager;
    QString m_currentText;
    bool m_dirty = false;

    SwitchToggle* m_switch;
    QLabel* m_dot;
    QLabel* m_status;
    QLabel* m_current;
    CalendarView* m_calendar;
    PlainButton* m_clear;
};
