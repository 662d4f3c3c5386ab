#include "app/MultiProjectView.h"

#include "app/NewProjectView.h"
#include "app/ProjectTabBar.h"
#include "app/ProjectView.h"
#include "autotracking/AutoTrackingModel.h"
#include "autotracking/AutoTrackingView.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"
#include "ui/Text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using CustomStyles::SystemColor;

namespace {

constexpr int standardMargin = 12;

// The "+" tab's content: empty; being shown starts the new-project procedure.
class PlusPage : public QWidget {
public:
    explicit PlusPage(std::function<void()> onShown)
        : m_onShown(std::move(onShown)) {}

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        m_onShown();
    }

private:
    std::function<void()> m_onShown;
};

} // namespace

MultiProjectView::MultiProjectView(TimeTrackingStore& timeStore, QWidget* parent)
    : QWidget(parent)
    , m_timeStore(timeStore)
    , m_autoTrackingManager(std::make_unique<AutoTrackingManager>())
    , m_seenIndex(timeStore.selectedProjectIndex())
    , m_tabs(new ProjectTabWidget(this))
    , m_autoTrackingArea(new QScrollArea)
    , m_plusPage(new PlusPage([this] { plusTabShown(); }))
    , m_resetButton(new SymbolButton(QStringLiteral("trash"), 16, SystemColor::red)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);

    m_tabs->setDocumentMode(true);

    // The automatic tracker's panel goes here; its area scrolls without indicators.
    m_autoTrackingArea->setWidgetResizable(true);
    m_autoTrackingArea->setFrameShape(QFrame::NoFrame);
    m_autoTrackingArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_autoTrackingArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* autoContent = new QWidget;
    autoContent->setContentsMargins(standardMargin, standardMargin, standardMargin, standardMargin);
    auto* autoLayout = new QVBoxLayout(autoContent);
    autoLayout->setContentsMargins(0, 0, 0, 0);
    autoLayout->addWidget(new AutoTrackingView(*m_autoTrackingManager, autoContent));
    m_autoTrackingArea->setWidget(autoContent);
    m_autoTrackingArea->viewport()->setAutoFillBackground(false);
    autoContent->setAutoFillBackground(false);

    m_syncing = true;
    m_tabs->addTab(m_autoTrackingArea, QStringLiteral("Auto-Tracking"));
    m_tabs->addTab(m_plusPage, QStringLiteral("+"));
    m_tabs->projectTabBar()->setTrailingTabs(2);
    // Shown when the tab folds to its symbol.
    m_tabs->setTabToolTip(0, QStringLiteral("Auto-Tracking"));
    m_syncing = false;

    m_resetButton->setOpacity(0.8);
    m_resetButton->setFrameSize(24);
    m_resetButton->setToolTipText(QStringLiteral("Alle Daten zurücksetzen"));
    auto* corner = new QWidget(this);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(4, 0, 8, 0);
    cornerLayout->setSpacing(2);
    cornerLayout->addWidget(m_tabs->overflowButton());
    cornerLayout->addWidget(m_resetButton);
    m_tabs->setCornerWidget(corner, Qt::TopRightCorner);
    connect(m_resetButton, &QAbstractButton::clicked, this, &MultiProjectView::confirmResetAll);

    connect(m_tabs, &QTabWidget::currentChanged, this, &MultiProjectView::onTabChosen);
    connect(&m_timeStore, &TimeTrackingStore::changed, this, &MultiProjectView::onStoreChanged);
    syncTabs();
}

MultiProjectView::~MultiProjectView() {
    // Pages observe the store; take them down before the tracker goes.
    m_syncing = true;
    delete m_tabs;
    m_tabs = nullptr;
}

NewProjectView* MultiProjectView::newProjectSheet() const {
    return m_newProjectSheet.data();
}

void MultiProjectView::onStoreChanged() {
    trackSelection();
    if (!isVisible()) {
        m_dirty = true;
        return;
    }
    syncTabs();
}

// Every change of the selection is remembered, except to "+"; the value seen
// when the section was made is not a change.
void MultiProjectView::trackSelection() {
    const int index = m_timeStore.selectedProjectIndex();
    if (index == m_seenIndex) {
        return;
    }
    m_seenIndex = index;
    if (index != m_timeStore.projects().size() + 1) {
        m_lastSelectedIndex = index;
    }
}

void MultiProjectView::syncTabs() {
    m_dirty = false;
    m_syncing = true;
    const auto& projects = m_timeStore.projects();
    const int n = int(projects.size());
    // Tabs are kept by position: a screen keeps its state while its index exists.
    while (m_projectViews.size() < n) {
        const int index = int(m_projectViews.size());
        auto* view = new ProjectView(m_timeStore, index);
        m_tabs->insertTab(index, view, Text::mnemonicEscaped(projects.at(index).name));
        m_projectViews.append(view);
    }
    while (m_projectViews.size() > n) {
        ProjectView* view = m_projectViews.takeLast();
        m_tabs->removeTab(m_tabs->indexOf(view));
        // Later: the change may come from a click inside that very screen.
        view->hide();
        view->deleteLater();
    }
    for (int i = 0; i < n; ++i) {
        const QString label = Text::mnemonicEscaped(projects.at(i).name);
        if (m_tabs->tabText(i) != label) {
            m_tabs->setTabText(i, label);
        }
        const QString toolTip = Text::plainToolTip(projects.at(i).name);
        if (m_tabs->tabToolTip(i) != toolTip) {
            m_tabs->setTabToolTip(i, toolTip);
        }
    }
    updateTabIcons();
    const int selected = m_timeStore.selectedProjectIndex();
    // The tab about to be selected stays on the bar.
    m_tabs->fitTabs(selected);
    if (selected >= 0 && selected <= n + 1 && m_tabs->currentIndex() != selected) {
        m_tabs->setCurrentIndex(selected);
    }
    m_syncing = false;
    if (m_tabs->currentIndex() == n + 1) {
        plusTabShown();
    }
}

void MultiProjectView::updateTabIcons() {
    const QColor ink = CustomStyles::color(this, SystemColor::primary);
    const QIcon clock = Icons::icon(QStringLiteral("clock.circle.fill"), ink, 14);
    for (int i = 0; i < m_projectViews.size(); ++i) {
        m_tabs->setTabIcon(i, clock);
    }
    m_tabs->setTabIcon(m_tabs->indexOf(m_autoTrackingArea),
                       Icons::icon(QStringLiteral("chart.bar.fill"), ink, 14));
    m_tabs->setTabIcon(m_tabs->indexOf(m_plusPage),
                       Icons::icon(QStringLiteral("plus.circle.fill"), ink, 14));
}

void MultiProjectView::onTabChosen(int index) {
    if (m_syncing || index < 0) {
        return;
    }
    // Choosing a tab writes its tag into the store (this saves nothing).
    m_timeStore.setSelectedProjectIndex(index);
}

void MultiProjectView::plusTabShown() {
    if (m_syncing || m_timeStore.selectedProjectIndex() != m_timeStore.projects().size() + 1) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        m_timeStore.setSelectedProjectIndex(m_lastSelectedIndex);
        QTimer::singleShot(300, this, &MultiProjectView::openNewProjectSheet);
    });
}

void MultiProjectView::openNewProjectSheet() {
    if (m_newProjectSheet) {
        return;
    }
    m_newProjectSheet = new NewProjectView(m_timeStore, this);
    m_newProjectSheet->setAttribute(Qt::WA_DeleteOnClose);
    // Typing goes on in the project on view: the new one after "Erstellen".
    connect(m_newProjectSheet, &QDialog::finished, this, [this] {
        if (auto* screen = qobject_cast<ProjectView*>(m_tabs->currentWidget())) {
            screen->taskField()->setFocus(Qt::OtherFocusReason);
        }
    });
    m_newProjectSheet->open();
}

void MultiProjectView::confirmResetAll() {
    MessageBox::confirmDestructive(
        this, QStringLiteral("Alle Daten löschen?"),
        QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden. Alle Projekte und "
                       "Zeiterfassungen werden gelöscht."),
        [this] { m_timeStore.resetAllData(); });
}

void MultiProjectView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_dirty) {
        syncTabs();
    }
}

void MultiProjectView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_tabs) {
        updateTabIcons();
    }
}
