#include "app/RunningTimerCard.h"

#include "platform/Formatting.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/OneLineLabel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

// The timer view: rounded, on the text-background colour at 20 %.
class TimerBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, CustomStyles::withOpacity(
                                   CustomStyles::color(this, SystemColor::textBackground), 0.2));
    }
};

QString pauseToolTip(bool paused) {
    return paused ? QStringLiteral("Fortsetzen") : QStringLiteral("Pausieren");
}

} // namespace

RunningTimerCard::RunningTimerCard(TimeTrackingStore& timeStore, const QUuid& entryId,
                                   QWidget* parent)
    : CardView(new TimerBackground, 12, 8, parent)
    , m_timeStore(timeStore)
    , m_entryId(entryId)
    , m_task(new OneLineLabel(content()))
    , m_elapsed(new QLabel(content()))
    , m_pauseResume(
          new SymbolButton(QStringLiteral("pause.fill"), 18, SystemColor::primary, content()))
    , m_stop(new SymbolButton(QStringLiteral("stop.fill"), 18, SystemColor::primary, content())) {
    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(8);

    CustomStyles::setTextStyle(m_task, TextStyle::headline);
    m_task->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stack->addWidget(m_task);

    auto* row = new QHBoxLayout;
    QFont figure = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    figure.setPixelSize(24);
    figure.setWeight(QFont::Medium);
    m_elapsed->setFont(figure);
    m_elapsed->setTextFormat(Qt::PlainText);
    CustomStyles::setTextColor(m_elapsed, SystemColor::primary);
    row->addWidget(m_elapsed);
    row->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (SymbolButton* button : {m_pauseResume, m_stop}) {
        button->setFrameSize(24);
        buttons->addWidget(button);
    }
    m_pauseResume->setToolTipText(pauseToolTip(false));
    m_stop->setToolTipText(QStringLiteral("Stoppen"));
    row->addLayout(buttons);
    stack->addLayout(row);

    connect(m_pauseResume, &QAbstractButton::clicked, this, [this] {
        if (m_paused) {
            m_timeStore.resumeTracking(m_entryId);
        } else {
            m_timeStore.pauseTracking(m_entryId);
        }
    });
    connect(m_stop, &QAbstractButton::clicked, this,
            [this] { m_timeStore.stopTracking(m_entryId); });
}

QLabel* RunningTimerCard::taskLabel() const {
    return m_task;
}

QString RunningTimerCard::formattedElapsedTime(const TimeTrackingStore::ActiveEntryState& state,
                                               Date now) {
    return Formatting::positionalHMS(state.currentDuration(now));
}

void RunningTimerCard::update(const TimeTrackingStore::ActiveEntryState& state, Date now) {
    if (m_task->text() != state.entry.taskName) {
        m_task->setText(state.entry.taskName);
    }
    const QString elapsed = formattedElapsedTime(state, now);
    if (m_elapsed->text() != elapsed) {
        m_elapsed->setText(elapsed);
    }
    if (state.isPaused != m_paused) {
        m_paused = state.isPaused;
        CustomStyles::setTextColor(m_elapsed,
                                   m_paused ? SystemColor::secondary : SystemColor::primary);
        m_pauseResume->setSymbol(m_paused ? QStringLiteral("play.fill")
                                          : QStringLiteral("pause.fill"));
        m_pauseResume->setToolTipText(pauseToolTip(m_paused));
    }
}
