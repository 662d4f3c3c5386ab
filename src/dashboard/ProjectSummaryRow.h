#pragma once

#include "ui/RoundedPanel.h"

#include <QString>
#include <QUuid>
#include <optional>

class OneLineLabel;
class QLabel;

// One project's box in the work-time card: its name, its working time and,
// only when it has a rate, its earnings. Updated in place.
class ProjectSummaryRow : public RoundedPanel {
    Q_OBJECT
public:
    explicit ProjectSummaryRow(const QUuid& projectId, QWidget* parent = nullptr);

    QUuid projectId() const { return m_projectId; }
    // `earnings` absent: the project has no rate and no "Verdienst:" row.
    void setValues(const QString& name, double totalTime, std::optional<double> earnings);

    OneLineLabel* nameLabel() const { return m_name; }
    QLabel* timeLabel() const { return m_time; }
    QWidget* earningsRow() const { return m_earningsRow; }
    QLabel* earningsLabel() const { return m_earnings; }

private:
    QUuid m_projectId;
    OneLineLabel* m_name;
    QLabel* m_time;
    QWidget* m_earningsRow;
    QLabel* m_earnings;
};
