#pragma once

#include <QWidget>

class RoundedPanel;

// A card of the dashboard: its content with the standard padding on the
// control background, rounded by 12, over a soft shadow (black at 5 %, blurred
// by 2 and dropped by 1), for which the card keeps a margin.
class DashboardCard : public QWidget {
    Q_OBJECT
public:
    explicit DashboardCard(QWidget* content, QWidget* parent = nullptr);

    RoundedPanel* panel() const { return m_panel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RoundedPanel* m_panel;
};
