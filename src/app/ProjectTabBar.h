#pragma once

#include <QTabBar>
#include <QTabWidget>

// The tabs of the time-tracking section, drawn as rounded segments in the
// colours of the navigation bar (Fusion's own tabs ignore them).
class ProjectTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit ProjectTabBar(QWidget* parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
};

class ProjectTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit ProjectTabWidget(QWidget* parent = nullptr);

protected:
    // No frame and no tab-bar base line: the pages sit on the popover itself.
    void paintEvent(QPaintEvent*) override {}
};
