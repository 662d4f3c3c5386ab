#include "app/NewProjectView.h"

#include "platform/Numbers.h"
#include "store/TimeTrackingStore.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    CustomStyles::setTextStyle(label, TextStyle::caption);
    CustomStyles::setTextColor(label, SystemColor::secondary);
    return label;
}

} // namespace

NewProjectView::NewProjectView(TimeTrackingStore& timeStore, QWidget* parent)
    : Sheet(parent)
    , m_timeStore(timeStore)
    , m_nameField(new QLineEdit(this))
    , m_rateField(new QLineEdit(this))
    , m_createButton(new ProminentButton(QStringLiteral("Erstellen"), true, this)) {
    setWindowTitle(QStringLiteral("Neues Projekt erstellen"));
    setMinimumWidth(320);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Neues Projekt erstellen"), this);
    CustomStyles::setTextStyle(title, TextStyle::headline);
    header->addWidget(title);
    header->addStretch(1);
    auto* closeButton =
        new SymbolButton(QStringLiteral("xmark.circle.fill"), 20, SystemColor::secondary, this);
    closeButton->setToolTipText(QStringLiteral("Schließen"));
    connect(closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(closeButton);
    layout->addLayout(header);

    auto* nameGroup = new QVBoxLayout;
    nameGroup->setSpacing(8);
    nameGroup->addWidget(caption(QStringLiteral("Projektname"), this));
    m_nameField->setPlaceholderText(QStringLiteral("Projektname eingeben"));
    m_nameField->setAccessibleName(QStringLiteral("Projektname"));
    nameGroup->addWidget(m_nameField);
    layout->addLayout(nameGroup);

    auto* rateGroup = new QVBoxLayout;
    rateGroup->setSpacing(8);
    rateGroup->addWidget(caption(QStringLiteral("Stundensatz (optional)"), this));
    auto* rateRow = new QHBoxLayout;
    m_rateField->setPlaceholderText(QStringLiteral("0,00"));
    m_rateField->setAccessibleName(QStringLiteral("Stundensatz (optional)"));
    rateRow->addWidget(m_rateField, 1);
    auto* euro = new QLabel(QStringLiteral("€"), this);
    CustomStyles::setTextColor(euro, SystemColor::secondary);
    rateRow->addWidget(euro);
    rateGroup->addLayout(rateRow);
    layout->addLayout(rateGroup);

    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* cancel = new PlainButton(QStringLiteral("Abbrechen"), SystemColor::secondary, this);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_createButton);
    layout->addLayout(buttons);

    // Tab follows the screen: the header's close button, the fields, then the buttons.
    QWidget::setTabOrder(closeButton, m_nameField);
    QWidget::setTabOrder(m_nameField, m_rateField);
    QWidget::setTabOrder(m_rateField, cancel);
    QWidget::setTabOrder(cancel, m_createButton);

    connect(m_nameField, &QLineEdit::textChanged, this, &NewProjectView::updateEnabled);
    connect(m_createButton, &QAbstractButton::clicked, this, &NewProjectView::submit);
    updateEnabled();
    m_nameField->setFocus();
}

void NewProjectView::updateEnabled() {
    m_nameField->setEnabled(!m_isProcessing);
    m_rateField->setEnabled(!m_isProcessing);
    m_createButton->setEnabled(!m_isProcessing && !m_nameField->text().trimmed().isEmpty());
}

void NewProjectView::submit() {
    if (m_isProcessing || m_nameField->text().trimmed().isEmpty()) {
        return;
    }
    m_isProcessing = true;
    updateEnabled();
    // Bound to the sheet: closing it early cancels both steps.
    QTimer::singleShot(0, this, [this] {
        createProject();
        QTimer::singleShot(300, this, [this] {
            m_isProcessing = false;
            accept();
        });
    });
}

void NewProjectView::createProject() {
    const QString name = m_nameField->text().trimmed();
    if (name.isEmpty()) {
        return;
    }
    m_timeStore.addProject(name, Numbers::parseRate(m_rateField->text()));
}
