#include "app/ContentView.h"

#include "app/MultiProjectView.h"
#include "app/NavigationButton.h"
#include "app/SettingsView.h"
#include "app/TopNavigationBar.h"
#include "customers/ProfileView.h"
#include "customers/UserProfile.h"
#include "dashboard/DashboardView.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

ContentView::ContentView(int selectedSection, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_selectedSection(selectedSection)
    , m_navigationBar(new TopNavigationBar(selectedSection, this))
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_navigationBar);
    connect(m_navigationBar, &TopNavigationBar::sectionChosen, this,
            &ContentView::setSelectedSection);
    connect(&m_settings, &AppSettings::changed, this, &ContentView::applyColorScheme);
    applyColorScheme();
    showSection();
}

ContentView::~ContentView() {
    // The sections observe the store: they go first.
    delete m_sectionView;
    m_sectionView = nullptr;
}

TimeTrackingStore& ContentView::timeStore() {
    if (!m_timeStore) {
        m_timeStore = std::make_unique<TimeTrackingStore>();
    }
    return *m_timeStore;
}

void ContentView::setSelectedSection(int section) {
    if (section == m_selectedSection) {
        return;
    }
    m_selectedSection = section;
    m_navigationBar->setSelectedSection(section);
    showSection();
    focusSection();
    Q_EMIT sectionChanged(section);
}

// The keyboard follows the user into the section: its first text field, as
// when the popover opens, or else the section's own button. Otherwise Qt hands
// the focus of the section just discarded to the first button of the bar.
void ContentView::focusSection() {
    if (!isVisible()) {
        return;
    }
    m_sectionView->show();
    for (QLineEdit* field : m_sectionView->findChildren<QLineEdit*>()) {
        if (field->isVisibleTo(m_sectionView) && field->isEnabled()) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    const QList<NavigationButton*>& buttons = m_navigationBar->buttons();
    const int index =
        m_selectedSection >= 0 && m_selectedSection < buttons.size() ? m_selectedSection : 1;
    buttons.at(index)->setFocus(Qt::OtherFocusReason);
}

// A section's view state lives while it is shown: another section discards
// it, and coming back builds it anew (the store outlives it).
void ContentView::showSection() {
    QWidget* next = makeSection(m_selectedSection);
    if (m_sectionView) {
        m_layout->replaceWidget(m_sectionView, next);
        delete m_sectionView;
    } else {
        m_layout->addWidget(next, 1);
    }
    m_sectionView = next;
    m_layout->setStretchFactor(next, 1);
}

QWidget* ContentView::makeSection(int section) {
    switch (section) {
    case 0:
        return new DashboardView(timeStore(), this);
    case 2: {
        auto* profile = new ProfileView(UserProfile::shared(), this);
        profile->setObjectName(QStringLiteral("section2"));
        profile->setBackgroundRole(CustomStyles::role(CustomStyles::SystemColor::windowBackground));
        profile->setAutoFillBackground(true);
        return profile;
    }
    case 3: {
        auto* settings = new SettingsView(timeStore(), m_settings, this);
        settings->setObjectName(QStringLiteral("section3"));
        return settings;
    }
    default:
        return new MultiProjectView(timeStore(), this);
    }
}

void ContentView::applyColorScheme() {
    if (window() != this && testAttribute(Qt::WA_SetPalette)) {
        // Set while the view was a window of its own; now it inherits.
        setPalette(QPalette());
    }
    CustomStyles::applyScheme(window(), m_settings.colorScheme() == ColorSchemeOption::dark);
}

bool ContentView::event(QEvent* event) {
    const bool result = QWidget::event(event);
    // Put into the popover later: the scheme belongs to the new window.
    if (event->type() == QEvent::ParentChange) {
        applyColorScheme();
    }
    return result;
}
