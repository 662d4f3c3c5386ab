#pragma once

#include <QWidget>
#include <memory>

class AppSettings;
class TimeTrackingStore;
class TopNavigationBar;
class QVBoxLayout;

// The popover's root: the navigation bar over one of four sections. It owns
// the one data store of the run and applies the colour scheme setting to the
// whole popover.
class ContentView : public QWidget {
    Q_OBJECT
public:
    explicit ContentView(int selectedSection, AppSettings& settings, QWidget* parent = nullptr);
    ~ContentView() override;

    int selectedSection() const { return m_selectedSection; }
    void setSelectedSection(int section);

    // The main store, made when first needed; every screen gets this one.
    TimeTrackingStore& timeStore();
    AppSettings& settings() const { return m_settings; }
    TopNavigationBar* navigationBar() const { return m_navigationBar; }
    // The widget of the section shown.
    QWidget* sectionView() const { return m_sectionView; }

Q_SIGNALS:
    void sectionChanged(int section);

protected:
    bool event(QEvent* event) override;

private:
    void showSection();
    void focusSection();
    QWidget* makeSection(int section);
    void applyColorScheme();

    AppSettings& m_settings;
    int m_selectedSection;
    std::unique_ptr<TimeTrackingStore> m_timeStore;
    TopNavigationBar* m_navigationBar;
    QVBoxLayout* m_layout;
    QWidget* m_sectionView = nullptr;
};
