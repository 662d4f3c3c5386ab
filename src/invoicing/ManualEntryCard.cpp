#include "invoicing/ManualEntryCard.h"

#include "platform/Numbers.h"
#include "ui/CustomStyles.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using CustomStyles::TextStyle;

namespace {

const QStringList rowLabels{QStringLiteral("Datum:"), QStringLiteral("Beschreibung:"),
                            QStringLiteral("Dauer:"), QStringLiteral("Stundenlohn:")};

QHBoxLayout* labelledRow(const QString& text, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* label = new QLabel(text, parent);
    // The fields stand in one column behind the widest label.
    int width = 0;
    for (const QString& each : rowLabels) {
        width = qMax(width, label->fontMetrics().horizontalAdvance(each));
    }
    label->setFixedWidth(width + 4);
    row->addWidget(label);
    return row;
}

QSpinBox* stepper(int maximum, const QString& suffix, const QString& name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, maximum);
    box->setSingleStep(1);
    box->setSuffix(suffix);
    box->setAccessibleName(name);
    box->setMinimumWidth(64);
    return box;
}

} // namespace

ManualEntryCard::ManualEntryCard(Date manualDate, QWidget* parent)
    : InvoiceCard(8, 12, parent)
    , m_manualDate(manualDate)
    , m_date(new QDateEdit(this))
    , m_description(new QLineEdit(this))
    , m_hours(stepper(23, QStringLiteral("h"), QStringLiteral("Stunden"), this))
    , m_minutes(stepper(59, QStringLiteral("m"), QStringLiteral("Minuten"), this))
    , m_rate(new QLineEdit(this))
    , m_add(new QPushButton(QStringLiteral("Eintrag hinzufügen"), this)) {
    auto* title = new QLabel(QStringLiteral("Manueller Eintrag"), this);
    CustomStyles::setTextStyle(title, TextStyle::headline);
    stack()->addWidget(title);

    QHBoxLayout* dateRow = labelledRow(QStringLiteral("Datum:"), this);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_date->setCalendarPopup(true);
    m_date->setDate(m_manualDate.toDateTime().date());
    m_date->setAccessibleName(QStringLiteral("Datum"));
    dateRow->addWidget(m_date);
    dateRow->addStretch(1);
    stack()->addLayout(dateRow);

    QHBoxLayout* descriptionRow = labelledRow(QStringLiteral("Beschreibung:"), this);
    m_description->setPlaceholderText(QStringLiteral("Beschreibung"));
    m_description->setAccessibleName(QStringLiteral("Beschreibung"));
    descriptionRow->addWidget(m_description, 1);
    stack()->addLayout(descriptionRow);

    QHBoxLayout* durationRow = labelledRow(QStringLiteral("Dauer:"), this);
    durationRow->addWidget(m_hours);
    durationRow->addWidget(m_minutes);
    durationRow->addStretch(1);
    stack()->addLayout(durationRow);

    QHBoxLayout* rateRow = labelledRow(QStringLiteral("Stundenlohn:"), this);
    m_rate->setPlaceholderText(QStringLiteral("Stundenlohn"));
    m_rate->setAccessibleName(QStringLiteral("Stundenlohn"));
    rateRow->addWidget(m_rate, 1);
    stack()->addLayout(rateRow);

    auto* buttonRow = new QHBoxLayout;
    m_add->setAutoDefault(false);
    buttonRow->addWidget(m_add);
    buttonRow->addStretch(1);
    stack()->addLayout(buttonRow);

    connect(m_date, &QDateEdit::dateChanged, this, [this](QDate date) {
        const QDateTime current = m_manualDate.toDateTime();
        if (date.isValid() && date != current.date()) {
            m_manualDate = Date::fromDateTime(QDateTime(date, current.time()));
        }
    });
    connect(m_add, &QAbstractButton::clicked, this, &ManualEntryCard::addRequested);
}

QString ManualEntryCard::manualDescription() const {
    return m_description->text();
}

int ManualEntryCard::manualHours() const {
    return m_hours->value();
}

int ManualEntryCard::manualMinutes() const {
    return m_minutes->value();
}

QString ManualEntryCard::manualRate() const {
    return m_rate->text();
}

TimeEntry ManualEntryCard::makeEntry(const QUuid& projectId) const {
    const double duration = double(manualHours()) * 3600 + double(manualMinutes()) * 60;
    TimeEntry entry;
    entry.id = QUuid::createUuid();
    entry.taskName = manualDescription();
    entry.startTime = m_manualDate;
    entry.endTime = m_manualDate.addingSeconds(duration);
    entry.projectId = projectId;
    entry.hourlyRate = Numbers::parseRate(manualRate());
    entry.isInvoiced = false;
    return entry;
}

void ManualEntryCard::reset() {
    m_description->clear();
    m_hours->setValue(0);
    m_minutes->setValue(0);
    m_rate->clear();
}
