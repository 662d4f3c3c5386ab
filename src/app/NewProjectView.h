#pragma once

#include "ui/Sheet.h"

class ProminentButton;
class QLineEdit;
class TimeTrackingStore;

// The sheet that creates a project: a name and an optional hourly rate.
// Each presentation is a new sheet, so it always opens with empty fields.
class NewProjectView : public Sheet {
    Q_OBJECT
public:
    explicit NewProjectView(TimeTrackingStore& timeStore, QWidget* parent = nullptr);

    // Reads both fields and creates the project (an empty trimmed name creates nothing).
    void createProject();
    bool isProcessing() const { return m_isProcessing; }

    QLineEdit* nameField() const { return m_nameField; }
    QLineEdit* rateField() const { return m_rateField; }
    ProminentButton* createButton() const { return m_createButton; }

private:
    void submit();
    void updateEnabled();

    TimeTrackingStore& m_timeStore;
    bool m_isProcessing = false;
    QLineEdit* m_nameField;
    QLineEdit* m_rateField;
    ProminentButton* m_createButton;
};
