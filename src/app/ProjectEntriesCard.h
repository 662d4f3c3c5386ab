#pragma once

#include "app/CardView.h"
#include "platform/Date.h"
#include "store/Project.h"

#include <QAbstractListModel>
#include <QList>
#include <optional>

class QLabel;
class QListView;

// The finished entries of one project, newest first. The rows are rebuilt
// only when the ids (or their order) change; otherwise they update in place.
class ProjectEntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { EntryIdRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    // Sorted copy by start, latest first; equal starts keep the stored order.
    static QList<TimeEntry> sortedNewestFirst(const QList<TimeEntry>& entries);

    void setEntries(const QList<TimeEntry>& entries, std::optional<double> hourlyRate);
    // Rows of entries without an end grow with the clock.
    void advanceClock();
    int resetCount() const { return m_resetCount; }

    const QList<TimeEntry>& entries() const { return m_entries; }
    std::optional<double> hourlyRate() const { return m_hourlyRate; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<TimeEntry> m_entries;
    std::optional<double> m_hourlyRate;
    QList<int> m_openRows;
    int m_resetCount = 0;
};

// The entries card: "Zeiterfassungen", the count, and the scrolling rows.
class ProjectEntriesCard : public CardView {
    Q_OBJECT
public:
    explicit ProjectEntriesCard(QWidget* parent = nullptr);

    void setEntries(const QList<TimeEntry>& entries, std::optional<double> hourlyRate);
    void advanceClock();

    ProjectEntriesModel* model() const { return m_model; }
    QListView* listView() const { return m_list; }
    QLabel* countLabel() const { return m_count; }

private:
    ProjectEntriesModel* m_model;
    QListView* m_list;
    QLabel* m_count;
};
