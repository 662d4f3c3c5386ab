#include "app/ProjectView.h"

#include "app/CardView.h"
#include "app/ProjectEntriesCard.h"
#include "app/ProjectSettingsView.h"
#include "app/ProjectToolbar.h"
#include "app/RunningTimerCard.h"
#include "platform/Clock.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/OneLineLabel.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

constexpr int standardMargin = 12;
// Beyond about two and a half cards the running timers scroll.
constexpr int maxTimersHeight = 250;

// The running timers' area: as high as its cards up to that limit, and lower
// (it scrolls) when the screen has less room, but never lower than one card,
// so the task field and the buttons below always stay in the popover.
class TimersArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        return {QScrollArea::sizeHint().width(), qMin(contentHeight(), maxTimersHeight)};
    }
    QSize minimumSizeHint() const override {
        const QLayout* cards = widget() ? widget()->layout() : nullptr;
        const int oneCard = cards && cards->count() > 0 ? cards->itemAt(0)->sizeHint().height() : 0;
        return {0, qMin(contentHeight(), oneCard)};
    }

private:
    int contentHeight() const { return widget() ? widget()->sizeHint().height() : 0; }
};

QWidget* withSideMargins(QWidget* inner, QWidget* parent, int margin = standardMargin) {
    auto* outer = new QWidget(parent);
    auto* layout = new QVBoxLayout(outer);
    layout->setContentsMargins(margin, 0, margin, 0);
    layout->addWidget(inner);
    return outer;
}

} // namespace

ProjectView::ProjectView(TimeTrackingStore& timeStore, int projectIndex, QWidget* parent)
    : QWidget(parent)
    , m_timeStore(timeStore)
    , m_projectIndex(projectIndex)
    , m_currentTime(Clock::now())
    , m_header(new OneLineLabel(this))
    , m_timersSection(new QWidget(this))
    , m_timersScroll(new TimersArea(m_timersSection))
    , m_timersLayout(nullptr)
    , m_taskField(new QLineEdit)
    , m_startButton(new ProminentButton(QStringLiteral("Start")))
    , m_emptyCard(nullptr)
    , m_entriesCard(new ProjectEntriesCard)
    , m_buttonRow(new QVBoxLayout)
    , m_toolbar(new ProjectToolbar(timeStore, projectIndex)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 8, 0, 8);
    stack->setSpacing(16);

    // 1. Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(standardMargin, 8, standardMargin, 0);
    m_header->setFont(CustomStyles::font(TextStyle::body, QFont::DemiBold));
    {
        QFont f = m_header->font();
        f.setPixelSize(18);
        m_header->setFont(f);
    }
    // A long name never widens the screen; it is elided instead.
    m_header->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_header, 1);
    auto* gear =
        new SymbolButton(QStringLiteral("gearshape.fill"), 16, SystemColor::secondary, this);
    gear->setToolTipText(QStringLiteral("Projekteinstellungen"));
    connect(gear, &QAbstractButton::clicked, this, &ProjectView::showProjectSettings);
    header->addWidget(gear);
    stack->addLayout(header);

    // 2. Running timers.
    auto* timersStack = new QVBoxLayout(m_timersSection);
    timersStack->setContentsMargins(0, 0, 0, 0);
    timersStack->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Aktive Zeiterfassung"), m_timersSection);
    CustomStyles::setTextStyle(title, TextStyle::caption);
    CustomStyles::setTextColor(title, SystemColor::secondary);
    timersStack->addWidget(withSideMargins(title, m_timersSection));
    auto* cards = new QWidget;
    m_timersLayout = new QVBoxLayout(cards);
    m_timersLayout->setContentsMargins(0, 0, 0, 0);
    m_timersLayout->setSpacing(12);
    m_timersScroll->setWidget(cards);
    m_timersScroll->setWidgetResizable(true);
    m_timersScroll->setFrameShape(QFrame::NoFrame);
    m_timersScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_timersScroll->viewport()->setAutoFillBackground(false);
    m_timersScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    cards->setAutoFillBackground(false);
    cards->installEventFilter(this);
    timersStack->addWidget(m_timersScroll);
    m_timersSection->hide();
    m_timersSection->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    stack->addWidget(m_timersSection);

    // 3. Task input.
    auto* input = new QWidget;
    auto* inputStack = new QVBoxLayout(input);
    inputStack->setContentsMargins(standardMargin, 0, standardMargin, 0);
    inputStack->setSpacing(12);
    m_taskField->setPlaceholderText(QStringLiteral("Aufgabe eingeben"));
    m_taskField->setAccessibleName(QStringLiteral("Aufgabe eingeben"));
    inputStack->addWidget(m_taskField);
    m_startButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    inputStack->addWidget(m_startButton);
    QWidget* inputCard = withSideMargins(new CardView(input, 12, 8), this);
    inputCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    stack->addWidget(inputCard);
    connect(m_taskField, &QLineEdit::textChanged, this, &ProjectView::updateTaskInput);
    connect(m_startButton, &QAbstractButton::clicked, this, &ProjectView::start);

    // 4. Entries, or the empty state.
    auto* emptyText = new QLabel(QStringLiteral("Keine Einträge vorhanden"));
    emptyText->setAlignment(Qt::AlignCenter);
    CustomStyles::setTextColor(emptyText, SystemColor::secondary);
    auto* emptyInner = new QWidget;
    auto* emptyLayout = new QVBoxLayout(emptyInner);
    emptyLayout->setContentsMargins(standardMargin, standardMargin, standardMargin, standardMargin);
    emptyLayout->addWidget(emptyText);
    m_emptyCard = new CardView(emptyInner, 12, 8);
    stack->addWidget(withSideMargins(m_emptyCard, this));
    stack->addWidget(withSideMargins(m_entriesCard, this), 1);
    m_entriesCard->parentWidget()->hide();
    m_emptyCard->parentWidget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // A stretch keeps the short content at the top while there are no entries.
    stack->addStretch(0);

    // 5. The button row's place.
    m_buttonRow->setContentsMargins(standardMargin, 0, standardMargin, 0);
    m_buttonRow->setSpacing(0);
    m_buttonRow->addWidget(m_toolbar);
    stack->addLayout(m_buttonRow);

    m_timer.setInterval(1000);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ProjectView::advanceClock);
    connect(&m_timeStore, &TimeTrackingStore::changed, this, &ProjectView::onStoreChanged);
    refresh();
}

ProjectView::~ProjectView() = default;

ProjectSettingsView* ProjectView::projectSettingsSheet() const {
    return m_settingsSheet.data();
}

QLabel* ProjectView::headerLabel() const {
    return m_header;
}

bool ProjectView::hasProject() const {
    return m_projectIndex >= 0 && m_projectIndex < m_timeStore.projects().size();
}

Project ProjectView::project() const {
    return projectAtIndexOrPlaceholder(m_timeStore.projects(), m_projectIndex);
}

void ProjectView::onStoreChanged() {
    // A hidden screen catches up when it is shown again.
    if (!isVisible()) {
        m_dirty = true;
        return;
    }
    refresh();
}

void ProjectView::refresh() {
    m_dirty = false;
    m_currentTime = Clock::now();
    const Project current = project();
    if (m_header->text() != current.name) {
        m_header->setText(current.name);
    }
    refreshTimers();
    updateTaskInput();
    const bool hasEntries = !current.entries.isEmpty();
    m_emptyCard->parentWidget()->setVisible(!hasEntries);
    m_entriesCard->parentWidget()->setVisible(hasEntries);
    if (hasEntries) {
        m_entriesCard->setEntries(current.entries, current.hourlyRate);
    } else if (m_entriesCard->model()->rowCount() > 0) {
        m_entriesCard->setEntries({}, current.hourlyRate);
    }
}

void ProjectView::refreshTimers() {
    QList<const TimeTrackingStore::ActiveEntryState*> states;
    if (hasProject()) {
        const QUuid projectId = m_timeStore.projects().at(m_projectIndex).id;
        for (const auto& state : m_timeStore.activeEntries()) {
            if (state.projectId == projectId) {
                states.append(&state);
            }
        }
    }
    // The store's map has no order; oldest first keeps the cards still.
    std::sort(states.begin(), states.end(), [](const auto* a, const auto* b) {
        if (a->entry.startTime != b->entry.startTime) {
            return a->entry.startTime < b->entry.startTime;
        }
        return a->id.toString() < b->id.toString();
    });

    bool sameIds = states.size() == m_timerCards.size();
    for (qsizetype i = 0; sameIds && i < states.size(); ++i) {
        sameIds = states[i]->id == m_timerCards[i]->entryId();
    }
    if (!sameIds) {
        // Later: the change may come from a click on a card's own button.
        while (QLayoutItem* item = m_timersLayout->takeAt(0)) {
            if (QWidget* wrapper = item->widget()) {
                wrapper->hide();
                wrapper->deleteLater();
            }
            delete item;
        }
        m_timerCards.clear();
        for (const auto* state : states) {
            auto* card = new RunningTimerCard(m_timeStore, state->id);
            QWidget* wrapper = withSideMargins(card, nullptr);
            m_timersLayout->addWidget(wrapper);
            // Added to a shown parent, a widget would show only on a later
            // turn and count as empty until then: the area would fit nothing.
            wrapper->show();
            m_timerCards.append(card);
        }
    }
    for (qsizetype i = 0; i < states.size(); ++i) {
        m_timerCards[i]->update(*states[i], m_currentTime);
    }
    if (!sameIds) {
        m_timersSection->setVisible(!states.isEmpty());
        fitTimersArea();
    }
}

// The area's height follows its cards (the figures' ticks change nothing).
void ProjectView::fitTimersArea() {
    const int height = m_timersScroll->widget()->sizeHint().height();
    if (height != m_timersHeight) {
        m_timersHeight = height;
        m_timersScroll->updateGeometry();
    }
}

bool ProjectView::eventFilter(QObject* watched, QEvent* event) {
    // The cards' layout changed (a card shown, a font changed): fit again.
    if (watched == m_timersScroll->widget() && event->type() == QEvent::LayoutRequest) {
        QMetaObject::invokeMethod(this, &ProjectView::fitTimersArea, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void ProjectView::advanceClock() {
    m_currentTime = Clock::now();
    if (m_dirty) {
        refresh();
        return;
    }
    if (!m_timerCards.isEmpty()) {
        const auto& active = m_timeStore.activeEntries();
        for (RunningTimerCard* card : m_timerCards) {
            const auto it = active.constFind(card->entryId());
            if (it != active.constEnd()) {
                card->update(*it, m_currentTime);
            }
        }
    }
    if (m_entriesCard->isVisible()) {
        m_entriesCard->advanceClock();
    }
}

void ProjectView::updateTaskInput() {
    m_taskField->setEnabled(!m_isProcessing);
    // On the placeholder a start would run the timer in another project.
    m_startButton->setEnabled(hasProject() && !m_isProcessing &&
                              !m_taskField->text().trimmed().isEmpty());
}

void ProjectView::start() {
    const QString taskName = m_taskField->text();
    if (taskName.trimmed().isEmpty() || m_isProcessing || !hasProject()) {
        return;
    }
    m_timeStore.setSelectedProjectIndex(m_projectIndex);
    m_focusBeforeStart = m_taskField->hasFocus() || m_startButton->hasFocus();
    m_isProcessing = true;
    updateTaskInput();
    // Bound to this screen: a tab dropped meanwhile cancels the steps.
    QTimer::singleShot(0, this, [this, taskName] {
        // The project may have gone in between; never start in another one.
        if (hasProject()) {
            m_timeStore.setSelectedProjectIndex(m_projectIndex);
            m_timeStore.startTracking(taskName);
        }
        QTimer::singleShot(300, this, [this] {
            // Disabling the field moved the focus away; typing goes on here.
            QWidget* focus = QApplication::focusWidget();
            const bool refocus = m_focusBeforeStart && (!focus || focus->window() == window());
            m_taskField->clear();
            m_isProcessing = false;
            updateTaskInput();
            if (refocus) {
                m_taskField->setFocus(Qt::OtherFocusReason);
            }
        });
    });
}

void ProjectView::showProjectSettings() {
    if (m_settingsSheet) {
        return;
    }
    m_settingsSheet = new ProjectSettingsView(m_timeStore, m_projectIndex, this);
    m_settingsSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_settingsSheet->open();
}

void ProjectView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer.start();
    if (m_dirty) {
        refresh();
    } else {
        advanceClock();
    }
}

void ProjectView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
}
