#pragma once

#include "ui/Sheet.h"

#include <optional>

class ProminentButton;
class QLineEdit;
class TimeTrackingStore;
class TintedPushButton;

// The sheet of the project screen's gear button: rename, set or clear the
// hourly rate, or delete the project after asking.
class ProjectSettingsView : public Sheet {
    Q_OBJECT
public:
    ProjectSettingsView(TimeTrackingStore& timeStore, int projectIndex, QWidget* parent = nullptr);

    int projectIndex() const { return m_projectIndex; }
    // Writes the trimmed name and the rate read from the field.
    void saveChanges();

    QLineEdit* nameField() const { return m_nameField; }
    QLineEdit* rateField() const { return m_rateField; }
    TintedPushButton* deleteButton() const { return m_deleteButton; }
    ProminentButton* saveButton() const { return m_saveButton; }

private:
    void updateEnabled();
    void confirmDeletion();

    TimeTrackingStore& m_timeStore;
    const int m_projectIndex;
    // The rate and its text as the sheet opened: an untouched text keeps the
    // stored rate exactly rather than its two-decimal rendering.
    std::optional<double> m_initialRate;
    QString m_initialRateText;
    QLineEdit* m_nameField;
    QLineEdit* m_rateField;
    TintedPushButton* m_deleteButton;
    ProminentButton* m_saveButton;
};
