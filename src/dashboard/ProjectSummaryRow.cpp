#include "dashboard/ProjectSummaryRow.h"

#include "dashboard/DashboardFigures.h"
#include "dashboard/LabelText.h"
#include "ui/CustomStyles.h"
#include "ui/OneLineLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;
using CustomStyles::Tint;

namespace {

// A caption on the left and its figure on the right.
QWidget* figureRow(const QString& caption, QLabel* figure, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, row);
    CustomStyles::setTextStyle(label, TextStyle::caption);
    CustomStyles::setTextColor(label, SystemColor::secondary);
    layout->addWidget(label);
    layout->addStretch(1);
    CustomStyles::setTextStyle(figure, TextStyle::callout);
    figure->setTextFormat(Qt::PlainText);
    layout->addWidget(figure);
    return row;
}

} // namespace

ProjectSummaryRow::ProjectSummaryRow(const QUuid& projectId, QWidget* parent)
    : RoundedPanel(
          6,
          [](const QWidget* w) {
              return CustomStyles::withOpacity(CustomStyles::tint(w, Tint::gray), 0.1);
          },
          parent)
    , m_projectId(projectId)
    , m_name(new OneLineLabel(this))
    , m_time(new QLabel)
    , m_earningsRow(nullptr)
    , m_earnings(new QLabel) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(4, 6, 4, 6);
    stack->setSpacing(4);
    m_name->setFont(CustomStyles::font(TextStyle::body, QFont::Medium));
    stack->addWidget(m_name);
    stack->addWidget(figureRow(QStringLiteral("Arbeitszeit:"), m_time, this));
    m_earningsRow = figureRow(QStringLiteral("Verdienst:"), m_earnings, this);
    CustomStyles::setTextTint(m_earnings, Tint::green);
    stack->addWidget(m_earningsRow);
}

void ProjectSummaryRow::setValues(const QString& name, double totalTime,
                                  std::optional<double> earnings) {
    LabelText::setIfChanged(m_name, name);
    LabelText::setDuration(m_time, totalTime);
    if (earnings) {
        LabelText::setAmount(m_earnings, *earnings);
    }
    if (m_earningsRow->isHidden() == earnings.has_value()) {
        m_earningsRow->setVisible(earnings.has_value());
    }
}
