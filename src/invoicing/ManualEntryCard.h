#pragma once

#include "invoicing/InvoiceCard.h"
#include "platform/Date.h"
#include "store/TimeEntry.h"

#include <QUuid>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The manual-entry card of the invoice sheet: a date, a description, hours
// and minutes and an optional hourly rate for an entry no timer recorded.
// It holds the form's values; the sheet adds the entry.
class ManualEntryCard : public InvoiceCard {
    Q_OBJECT
public:
    // `manualDate` is the start of the entry, with its time of day.
    explicit ManualEntryCard(Date manualDate, QWidget* parent = nullptr);

    // Changing the day in the date field keeps the time of day.
    Date manualDate() const { return m_manualDate; }
    QString manualDescription() const;
    int manualHours() const;
    int manualMinutes() const;
    QString manualRate() const;

    // The entry the form describes, for the project with `projectId`: a new id,
    // the description as typed, start at the date, end hours and minutes later,
    // the rate read from the rate text (none when it cannot be read).
    TimeEntry makeEntry(const QUuid& projectId) const;
    // Clears description, duration and rate; the date stays.
    void reset();

    QDateEdit* dateField() const { return m_date; }
    QLineEdit* descriptionField() const { return m_description; }
    QSpinBox* hoursField() const { return m_hours; }
    QSpinBox* minutesField() const { return m_minutes; }
    QLineEdit* rateField() const { return m_rate; }
    QPushButton* addButton() const { return m_add; }

Q_SIGNALS:
    void addRequested();

private:
    Date m_manualDate;
    QDateEdit* m_date;
    QLineEdit* m_description;
    QSpinBox* m_hours;
    QSpinBox* m_minutes;
    QLineEdit* m_rate;
    QPushButton* m_add;
};
