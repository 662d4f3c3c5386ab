#include "dashboard/ActiveTimerRow.h"

#include "dashboard/DashboardFigures.h"
#include "dashboard/LabelText.h"
#include "platform/Formatting.h"
#include "ui/CustomStyles.h"
#include "ui/OneLineLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;
using CustomStyles::Tint;

namespace {

// "Pausiert" on orange at 20 %, rounded.
class PausedBadge : public QLabel {
public:
    explicit PausedBadge(QWidget* parent)
        : QLabel(QStringLiteral("Pausiert"), parent) {
        CustomStyles::setTextStyle(this, TextStyle::caption);
        CustomStyles::setTextTint(this, Tint::orange);
        setContentsMargins(8, 2, 8, 2);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 4, 4);
            painter.fillPath(
                path, CustomStyles::withOpacity(CustomStyles::tint(this, Tint::orange), 0.2));
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

ActiveTimerRow::ActiveTimerRow(const QString& projectName, const QString& taskName, Date startTime,
                               double duration, bool isPaused, QWidget* parent)
    : RoundedPanel(
          8,
          [](const QWidget* w) {
              return CustomStyles::withOpacity(CustomStyles::color(w, SystemColor::secondary),
                                               0.05);
          },
          parent)
    , m_task(new OneLineLabel(this))
    , m_project(new OneLineLabel(this))
    , m_start(new QLabel(this))
    , m_durationLabel(new QLabel(this))
    , m_badge(new PausedBadge(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    CustomStyles::setTextStyle(m_task, TextStyle::headline);
    CustomStyles::setTextStyle(m_project, TextStyle::subheadline);
    CustomStyles::setTextColor(m_project, SystemColor::secondary);
    CustomStyles::setTextStyle(m_start, TextStyle::caption);
    CustomStyles::setTextColor(m_start, SystemColor::secondary);
    m_start->setTextFormat(Qt::PlainText);
    left->addWidget(m_task);
    left->addWidget(m_project);
    left->addWidget(m_start);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    m_durationLabel->setFont(CustomStyles::font(TextStyle::title3, QFont::DemiBold));
    m_durationLabel->setTextFormat(Qt::PlainText);
    right->addWidget(m_durationLabel, 0, Qt::AlignRight);
    right->addWidget(m_badge, 0, Qt::AlignRight);
    right->addStretch(1);
    row->addLayout(right);

    setValues(projectName, taskName, startTime, duration, isPaused);
}

void ActiveTimerRow::setValues(const QString& projectName, const QString& taskName, Date startTime,
                               double duration, bool isPaused) {
    m_projectName = projectName;
    m_taskName = taskName;
    m_startTime = startTime;
    m_duration = duration;
    LabelText::setIfChanged(m_task, taskName);
    LabelText::setIfChanged(m_project, projectName);
    LabelText::setFrom(m_start, startTime.secondsSinceReferenceDate,
                       [&] { return QStringLiteral("Gestartet: ") + formattedStartTime(); });
    // The same figure and text as the timer's card on the project screen.
    LabelText::setIfChanged(m_durationLabel, Formatting::positionalHMS(duration));
    if (!m_built || isPaused != m_isPaused) {
        m_built = true;
        m_isPaused = isPaused;
        CustomStyles::setTextTint(m_durationLabel, isPaused ? Tint::orange : Tint::blue);
        m_badge->setVisible(isPaused);
    }
}

QString ActiveTimerRow::formattedStartTime() const {
    return DashboardFigures::formattedStartTime(m_startTime);
}
