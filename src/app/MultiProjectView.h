#pragma once

#include "app/ProjectTabBar.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class AutoTrackingManager;
class NewProjectView;
class ProjectView;
class QScrollArea;
class QTabWidget;
class SymbolButton;
class TimeTrackingStore;

// The time-tracking section: one tab per project, "Auto-Tracking" and "+".
// The tab shown is the store's selectedProjectIndex: project i has the tag i,
// "Auto-Tracking" n and "+" n + 1, which here are the tabs' positions.
class MultiProjectView : public QWidget {
    Q_OBJECT
public:
    explicit MultiProjectView(TimeTrackingStore& timeStore, QWidget* parent = nullptr);
    ~MultiProjectView() override;

    TimeTrackingStore& timeStore() const { return m_timeStore; }
    AutoTrackingManager& autoTrackingManager() const { return *m_autoTrackingManager; }
    int lastSelectedIndex() const { return m_lastSelectedIndex; }
    bool showingNewProjectSheet() const { return !m_newProjectSheet.isNull(); }
    NewProjectView* newProjectSheet() const;

    ProjectTabWidget* tabView() const { return m_tabs; }
    QList<ProjectView*> projectViews() const { return m_projectViews; }
    QScrollArea* autoTrackingArea() const { return m_autoTrackingArea; }
    SymbolButton* resetButton() const { return m_resetButton; }

    // The reset button's action: asks, then resets all project data.
    void confirmResetAll();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onStoreChanged();
    void trackSelection();
    void syncTabs();
    void updateTabIcons();
    void onTabChosen(int index);
    void plusTabShown();
    void openNewProjectSheet();

    TimeTrackingStore& m_timeStore;
    std::unique_ptr<AutoTrackingManager> m_autoTrackingManager;
    int m_lastSelectedIndex = 0;
    int m_seenIndex;
    bool m_syncing = false;
    bool m_dirty = true;
    ProjectTabWidget* m_tabs;
    QList<ProjectView*> m_projectViews;
    QScrollArea* m_autoTrackingArea;
    QWidget* m_plusPage;
    SymbolButton* m_resetButton;
    QPointer<NewProjectView> m_newProjectSheet;
};
