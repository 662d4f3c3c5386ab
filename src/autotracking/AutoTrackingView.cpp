#include "autotracking/AutoTrackingView.h"

#include "autotracking/AutoTrackingModel.h"
#include "autotracking/CalendarView.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

constexpr int inset = 12;
constexpr int dotSize = 10;

QColor green(bool dark) {
    return dark ? QColor(0x30, 0xd1, 0x58) : QColor(0x34, 0xc7, 0x59);
}

} // namespace

AutoTrackingView::AutoTrackingView(AutoTrackingManager& autoTrackingManager, QWidget* parent)
    : QWidget(parent)
    , m_autoTrackingManager(autoTrackingManager)
    , m_switch(new SwitchToggle(this))
    , m_dot(new QLabel(this))
    , m_status(new QLabel(this))
    , m_current(new QLabel(this))
    , m_calendar(new CalendarView(autoTrackingManager, this))
    , m_clear(new PlainButton(QStringLiteral("Daten löschen"), SystemColor::primary, this)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 8, 0, 8);
    stack->setSpacing(20);

    auto* switchRow = new QHBoxLayout;
    switchRow->setContentsMargins(inset, 8, inset, 0);
    auto* title = new QLabel(QStringLiteral("Automatische Zeiterfassung"), this);
    CustomStyles::setTextStyle(title, TextStyle::headline);
    switchRow->addWidget(title);
    switchRow->addStretch();
    m_switch->setAccessibleName(title->text());
    switchRow->addWidget(m_switch);
    stack->addLayout(switchRow);
    // Turning the switch starts or stops the tracker; what it shows is the
    // tracker's state, set back in refresh().
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        if (on == m_autoTrackingManager.isTracking()) {
            return;
        }
        if (on) {
            m_autoTrackingManager.startTracking();
        } else {
            m_autoTrackingManager.stopTracking();
        }
        refresh();
    });

    auto* statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(inset, 0, inset, 0);
    statusRow->setSpacing(0);
    m_dot->setFixedSize(dotSize, dotSize);
    statusRow->addWidget(m_dot);
    statusRow->addSpacing(4);
    CustomStyles::setTextStyle(m_status, TextStyle::subheadline);
    statusRow->addWidget(m_status);
    statusRow->addSpacing(8);
    CustomStyles::setTextStyle(m_current, TextStyle::caption);
    CustomStyles::setTextColor(m_current, SystemColor::secondary);
    m_current->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_current->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_current->installEventFilter(this);
    statusRow->addWidget(m_current, 1);
    stack->addLayout(statusRow);

    stack->addWidget(m_calendar);

    auto* clearRow = new QHBoxLayout;
    clearRow->setContentsMargins(inset, 0, inset, 0);
    m_clear->setSymbol(QStringLiteral("trash"));
    clearRow->addWidget(m_clear);
    clearRow->addStretch();
    stack->addLayout(clearRow);
    stack->addStretch();
    connect(m_clear, &QAbstractButton::clicked, this, &AutoTrackingView::confirmClearData);

    connect(&m_autoTrackingManager, &AutoTrackingManager::changed, this,
            &AutoTrackingView::onManagerChanged);
    refresh();
}

QMessageBox* AutoTrackingView::confirmClearData() {
    return MessageBox::confirmDestructive(
        this, QStringLiteral("Daten löschen"),
        QStringLiteral("Möchtest du wirklich alle automatisch erfassten Daten löschen?"),
        [this] { m_autoTrackingManager.clearAllData(); });
}

void AutoTrackingView::onManagerChanged() {
    if (isVisible()) {
        refresh();
    } else {
        m_dirty = true;
    }
}

void AutoTrackingView::refresh() {
    m_dirty = false;
    const bool tracking = m_autoTrackingManager.isTracking();
    m_switch->setChecked(tracking);
    m_status->setText(tracking ? QStringLiteral("Aktiv - Erfasst Anwendungsnutzung")
                               : QStringLiteral("Inaktiv"));
    CustomStyles::setTextColor(m_status, tracking ? SystemColor::primary : SystemColor::secondary);
    const auto& session = m_autoTrackingManager.currentSession();
    m_currentText =
        tracking && session ? QStringLiteral("Aktuell: ") + session->appName : QString();
    m_current->setVisible(!m_currentText.isEmpty());
    updateCurrentText();
    updateDot();
}

void AutoTrackingView::updateDot() {
    const bool tracking = m_autoTrackingManager.isTracking();
    const QColor color = tracking ? green(CustomStyles::isDark(palette()))
                                  : CustomStyles::tint(this, CustomStyles::Tint::gray);
    m_dot->setPixmap(
        Icons::pixmap(tracking ? QStringLiteral("circle.fill") : QStringLiteral("circle"), color,
                      dotSize, devicePixelRatioF()));
}

// A long name is cut short with an ellipsis; the tooltip has it whole.
void AutoTrackingView::updateCurrentText() {
    const QString shown =
        m_current->fontMetrics().elidedText(m_currentText, Qt::ElideRight, m_current->width());
    m_current->setText(shown);
    m_current->setToolTip(shown == m_currentText ? QString() : m_currentText);
    m_current->setAccessibleName(m_currentText);
}

void AutoTrackingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_dirty) {
        refresh();
    }
}

bool AutoTrackingView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_current && event->type() == QEvent::Resize) {
        updateCurrentText();
    }
    return QWidget::eventFilter(watched, event);
}

void AutoTrackingView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        updateDot();
    }
}
