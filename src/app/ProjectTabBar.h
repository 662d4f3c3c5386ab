#pragma once

#include <QList>
#include <QTabBar>
#include <QTabWidget>

class SymbolButton;

// The tabs of the time-tracking section, drawn as rounded segments in the
// colours of the navigation bar (Fusion's own tabs ignore them). Tabs take
// their natural width. When they cannot all fit, the project names matter
// most: the trailing tabs but the last fold to their symbol ("Auto-Tracking"),
// then the leading tabs drop their symbol (the same clock on each), then the
// longest labels are elided first, and when even elided labels cannot fit,
// leading tabs that are not selected leave the bar (the overflow menu lists
// them). The trailing tabs always stay and the last one ("+") keeps its size,
// so nothing needs scrolling.
class ProjectTabBar : public QTabBar {
    Q_OBJECT
public:
    // How a tab is drawn for want of room.
    enum class Form { full, textOnly, symbolOnly };

    explicit ProjectTabBar(QWidget* parent = nullptr);

    // How many tabs at the end never leave the bar.
    void setTrailingTabs(int count) { m_trailing = count; }
    int trailingTabs() const { return m_trailing; }
    // How the tabs fit in `width`, with `keep` and the current tab on the bar.
    struct Plan {
        QList<int> widths;
        QList<Form> forms;
        QList<bool> shown;
        bool overflow = false; // some tabs have to leave the bar
    };
    Plan plan(int width, int keep = -1) const;
    // Lays the tabs out so; returns whether anything changed.
    bool fit(int width, int keep = -1);
    int naturalTabWidth(int index, Form form = Form::full) const;
    int minimumTabWidth(int index, Form form = Form::full) const;
    Form tabForm(int index) const { return m_forms.value(index, Form::full); }
    // The label as drawn: the tab text on one line, its escaped "&&" as "&".
    QString displayText(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isLeading(int index) const { return index < count() - m_trailing; }

    int m_trailing = 0;
    QList<int> m_widths;
    QList<Form> m_forms;
};

class ProjectTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit ProjectTabWidget(QWidget* parent = nullptr);

    ProjectTabBar* projectTabBar() const { return m_bar; }
    // "Weitere Projekte": a menu of every tab that may leave the bar, shown
    // while some have. Its owner places it (in the corner widget).
    SymbolButton* overflowButton() const { return m_overflow; }
    // Lays the tabs out for the width there is; `keep` stays on the bar.
    void fitTabs(int keep = -1);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // No frame and no tab-bar base line: the pages sit on the popover itself.
    void paintEvent(QPaintEvent*) override {}

private:
    void showOverflowMenu();

    ProjectTabBar* m_bar;
    SymbolButton* m_overflow;
};
