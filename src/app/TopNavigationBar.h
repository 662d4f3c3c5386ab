#pragma once

#include <QList>
#include <QWidget>

class NavigationButton;

// The bar of the four section buttons over the popover's content.
class TopNavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit TopNavigationBar(int selectedSection, QWidget* parent = nullptr);

    int selectedSection() const { return m_selectedSection; }
    // Follows the root view's selection (the two-way binding's other side).
    void setSelectedSection(int section);
    const QList<NavigationButton*>& buttons() const { return m_buttons; }

Q_SIGNALS:
    // A button was clicked: the root view shows `section`.
    void sectionChosen(int section);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_selectedSection;
    QList<NavigationButton*> m_buttons;
};
