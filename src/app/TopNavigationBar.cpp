#include "app/TopNavigationBar.h"

#include "app/NavigationButton.h"
#include "ui/CustomStyles.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

struct Section {
    const char* icon;
    const char* label;
    int section;
};

constexpr Section sections[] = {
    {"chart.bar.xaxis", "Dashboard", 0},
    {"timer", "Zeiterfassung", 1},
    {"person.fill", "Profil", 2},
    {"gearshape.fill", "Einstellungen", 3},
};

} // namespace

TopNavigationBar::TopNavigationBar(int selectedSection, QWidget* parent)
    : QWidget(parent)
    , m_selectedSection(selectedSection) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    row->addStretch(1);
    for (const Section& entry : sections) {
        const int section = entry.section;
        auto* button = new NavigationButton(
            QString::fromUtf8(entry.icon), QString::fromUtf8(entry.label),
            [this, section] { Q_EMIT sectionChosen(section); }, false, false,
            section == selectedSection, false, this);
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TopNavigationBar::setSelectedSection(int section) {
    m_selectedSection = section;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setSelected(sections[i].section == section);
    }
}

void TopNavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), CustomStyles::color(this, CustomStyles::SystemColor::control));
    const QColor line = CustomStyles::withOpacity(
        CustomStyles::color(this, CustomStyles::SystemColor::secondary), 0.2);
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}
