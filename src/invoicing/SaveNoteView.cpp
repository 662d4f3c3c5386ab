#include "invoicing/SaveNoteView.h"

#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using CustomStyles::TextStyle;

SaveNoteView::SaveNoteView(TimeTrackingStore& timeStore, const QString& additionalNotes,
                           const QString& noteNameToSave, QWidget* parent)
    : Sheet(parent)
    , m_timeStore(timeStore)
    , m_additionalNotes(additionalNotes)
    , m_nameField(new QLineEdit(this))
    , m_saveButton(new QPushButton(QStringLiteral("Speichern"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Abbrechen"), this)) {
    setWindowTitle(QStringLiteral("Notiz speichern"));
    setFixedSize(400, 150);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(16);
    stack->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(QStringLiteral("Notiz speichern"), this);
    CustomStyles::setTextStyle(title, TextStyle::headline);
    title->setAlignment(Qt::AlignCenter);
    stack->addWidget(title);
    auto* prompt = new QLabel(QStringLiteral("Geben Sie einen Namen für die Notiz ein:"), this);
    CustomStyles::setTextStyle(prompt, TextStyle::subheadline);
    prompt->setAlignment(Qt::AlignCenter);
    stack->addWidget(prompt);

    m_nameField->setPlaceholderText(QStringLiteral("Name der Notiz"));
    m_nameField->setAccessibleName(QStringLiteral("Name der Notiz"));
    m_nameField->setText(noteNameToSave);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(12, 0, 12, 0);
    fieldRow->addWidget(m_nameField);
    stack->addLayout(fieldRow);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    m_cancelButton->setAutoDefault(false);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch(1);
    // Return presses it, and only while it is enabled.
    m_saveButton->setDefault(true);
    buttons->addWidget(m_saveButton);
    stack->addLayout(buttons);

    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QAbstractButton::clicked, this, &SaveNoteView::save);
    connect(m_nameField, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateEnabled();
        Q_EMIT noteNameToSaveChanged(text);
    });
    updateEnabled();
    m_nameField->setFocus();
}

QString SaveNoteView::noteNameToSave() const {
    return m_nameField->text();
}

void SaveNoteView::updateEnabled() {
    m_saveButton->setEnabled(!m_nameField->text().trimmed().isEmpty());
}

void SaveNoteView::save() {
    if (m_nameField->text().trimmed().isEmpty()) {
        return;
    }
    m_timeStore.addSavedNote(m_nameField->text(), m_additionalNotes);
    accept();
}
