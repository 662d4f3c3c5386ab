#pragma once

#include "ui/Sheet.h"

class QLineEdit;
class QPushButton;
class TimeTrackingStore;

// The small sheet that names the invoice sheet's notes text and keeps it as a
// saved note. Return saves (while a name is typed), Escape cancels.
class SaveNoteView : public Sheet {
    Q_OBJECT
public:
    // `additionalNotes` is the text to keep, as it stood when the sheet opened;
    // `noteNameToSave` the name the field starts with.
    SaveNoteView(TimeTrackingStore& timeStore, const QString& additionalNotes,
                 const QString& noteNameToSave, QWidget* parent = nullptr);

    QString additionalNotes() const { return m_additionalNotes; }
    QString noteNameToSave() const;
    // "Speichern": keeps the note under the name exactly as typed, then closes.
    void save();

    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

Q_SIGNALS:
    void noteNameToSaveChanged(const QString& name);

private:
    void updateEnabled();

    TimeTrackingStore& m_timeStore;
    const QString m_additionalNotes;
    QLineEdit* m_nameField;
    QPushButton* m_saveButton;
    QPushButton* m_cancelButton;
};
