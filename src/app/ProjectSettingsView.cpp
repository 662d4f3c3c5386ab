#include "app/ProjectSettingsView.h"

#include "platform/Numbers.h"
#include "store/TimeTrackingStore.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using CustomStyles::SystemColor;

ProjectSettingsView::ProjectSettingsView(TimeTrackingStore& timeStore, int projectIndex,
                                         QWidget* parent)
    : Sheet(parent)
    , m_timeStore(timeStore)
    , m_projectIndex(projectIndex)
    , m_nameField(new QLineEdit(this))
    , m_rateField(new QLineEdit(this))
    , m_deleteButton(new TintedPushButton(QStringLiteral("Projekt löschen"),
                                          QStringLiteral("trash"), SystemColor::red, this))
    , m_saveButton(new ProminentButton(QStringLiteral("Speichern"), false, this)) {
    setWindowTitle(QStringLiteral("Projekteinstellungen"));

    const auto& projects = m_timeStore.projects();
    if (m_projectIndex >= 0 && m_projectIndex < projects.size()) {
        const Project& project = projects.at(m_projectIndex);
        m_nameField->setText(project.name);
        if (project.hourlyRate) {
            m_initialRate = project.hourlyRate;
            m_initialRateText = Numbers::rateEditText(*project.hourlyRate);
            m_rateField->setText(m_initialRateText);
        }
    }

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(20);
    auto* title = new QLabel(QStringLiteral("Projekteinstellungen"), this);
    CustomStyles::setTextStyle(title, CustomStyles::TextStyle::headline);
    title->setAlignment(Qt::AlignCenter);
    stack->addWidget(title);
    m_nameField->setPlaceholderText(QStringLiteral("Projektname"));
    m_nameField->setAccessibleName(QStringLiteral("Projektname"));
    stack->addWidget(m_nameField);
    m_rateField->setPlaceholderText(QStringLiteral("Stundensatz (€, optional)"));
    m_rateField->setAccessibleName(QStringLiteral("Stundensatz (€, optional)"));
    stack->addWidget(m_rateField);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(m_saveButton);
    stack->addLayout(buttons);
    // The fixed width of the sheet's content, plus its margins.
    setFixedWidth(300 + 32);

    // Tab follows the screen: the fields, then the buttons from the left.
    QWidget::setTabOrder(m_nameField, m_rateField);
    QWidget::setTabOrder(m_rateField, m_deleteButton);
    QWidget::setTabOrder(m_deleteButton, cancel);
    QWidget::setTabOrder(cancel, m_saveButton);

    m_deleteButton->setAutoDefault(false);
    connect(m_deleteButton, &QAbstractButton::clicked, this, &ProjectSettingsView::confirmDeletion);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_saveButton, &QAbstractButton::clicked, this, [this] {
        if (m_nameField->text().trimmed().isEmpty()) {
            return;
        }
        saveChanges();
        accept();
    });
    connect(m_nameField, &QLineEdit::textChanged, this, &ProjectSettingsView::updateEnabled);
    connect(&m_timeStore, &TimeTrackingStore::changed, this, &ProjectSettingsView::updateEnabled);
    updateEnabled();
    m_nameField->setFocus();
}

void ProjectSettingsView::updateEnabled() {
    m_deleteButton->setEnabled(m_timeStore.projects().size() >= 2);
    m_saveButton->setEnabled(!m_nameField->text().trimmed().isEmpty());
}

void ProjectSettingsView::saveChanges() {
    const QString name = m_nameField->text().trimmed();
    if (name.isEmpty()) {
        return;
    }
    const QString rateText = m_rateField->text();
    const std::optional<double> rate = (m_initialRate && rateText == m_initialRateText)
                                           ? m_initialRate
                                           : Numbers::parseRate(rateText);
    m_timeStore.updateProject(m_projectIndex, name, rate);
}

void ProjectSettingsView::confirmDeletion() {
    MessageBox::confirmDestructive(
        this, QStringLiteral("Projekt löschen?"),
        QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden. Alle Zeiterfassungen "
                       "dieses Projekts werden gelöscht."),
        [this] {
            QPointer<ProjectSettingsView> self(this);
            m_timeStore.deleteProject(m_projectIndex);
            if (self) {
                accept();
            }
        });
}
