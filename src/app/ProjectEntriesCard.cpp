#include "app/ProjectEntriesCard.h"

#include "app/ProjectEntryRowView.h"
#include "platform/Clock.h"
#include "ui/CustomStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

constexpr int rowSpacing = 8;
constexpr int standardMargin = 12;

class EntryRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* model = static_cast<const ProjectEntriesModel*>(index.model());
        const ProjectEntryRowView row(model->entries().at(index.row()), model->hourlyRate());
        QRect area = option.rect;
        area.setHeight(ProjectEntryRowView::height());
        row.paint(painter, area, option.palette, Clock::now());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), ProjectEntryRowView::height() + rowSpacing};
    }
};

// The rows keep the standard margin; the scroll bar stays at the card's edge.
class EntryListView : public QListView {
public:
    explicit EntryListView(QWidget* parent)
        : QListView(parent) {
        setViewportMargins(standardMargin, 0, standardMargin, 0);
    }
};

} // namespace

QList<TimeEntry> ProjectEntriesModel::sortedNewestFirst(const QList<TimeEntry>& entries) {
    QList<TimeEntry> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TimeEntry& a, const TimeEntry& b) {
        return a.startTime > b.startTime;
    });
    return sorted;
}

void ProjectEntriesModel::setEntries(const QList<TimeEntry>& entries,
                                     std::optional<double> hourlyRate) {
    QList<TimeEntry> sorted = sortedNewestFirst(entries);
    bool sameIds = sorted.size() == m_entries.size();
    for (qsizetype i = 0; sameIds && i < sorted.size(); ++i) {
        sameIds = sorted[i].id == m_entries[i].id;
    }
    const bool rateChanged = hourlyRate != m_hourlyRate;
    m_openRows.clear();
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (!sorted[i].endTime) {
            m_openRows.append(int(i));
        }
    }
    if (!sameIds) {
        beginResetModel();
        m_entries = std::move(sorted);
        m_hourlyRate = hourlyRate;
        endResetModel();
        ++m_resetCount;
        return;
    }
    m_hourlyRate = hourlyRate;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (rateChanged || !(sorted[i] == m_entries[i])) {
            m_entries[i] = sorted[i];
            const QModelIndex changed = index(int(i));
            Q_EMIT dataChanged(changed, changed);
        }
    }
}

void ProjectEntriesModel::advanceClock() {
    for (int row : m_openRows) {
        const QModelIndex changed = index(row);
        Q_EMIT dataChanged(changed, changed);
    }
}

int ProjectEntriesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ProjectEntriesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const TimeEntry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.taskName;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return ProjectEntryRowView(entry, m_hourlyRate).accessibleText(Clock::now());
    case EntryIdRole:
        return entry.id;
    default:
        return {};
    }
}

ProjectEntriesCard::ProjectEntriesCard(QWidget* parent)
    : CardView(new QWidget, 8, 8, parent)
    , m_model(new ProjectEntriesModel(this))
    , m_list(new EntryListView(content()))
    , m_count(new QLabel(content())) {
    auto* stack = new QVBoxLayout(content());
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(standardMargin, 0, standardMargin, 4);
    auto* title = new QLabel(QStringLiteral("Zeiterfassungen"), content());
    CustomStyles::setTextStyle(title, TextStyle::headline);
    header->addWidget(title);
    header->addStretch(1);
    CustomStyles::setTextStyle(m_count, TextStyle::subheadline);
    CustomStyles::setTextColor(m_count, SystemColor::secondary);
    header->addWidget(m_count);
    stack->addLayout(header);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new EntryRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setAccessibleName(QStringLiteral("Zeiterfassungen"));
    stack->addWidget(m_list, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void ProjectEntriesCard::setEntries(const QList<TimeEntry>& entries,
                                    std::optional<double> hourlyRate) {
    m_model->setEntries(entries, hourlyRate);
    // There is no singular form: one entry reads "1 Einträge".
    m_count->setText(QStringLiteral("%1 Einträge").arg(entries.size()));
}

void ProjectEntriesCard::advanceClock() {
    m_model->advanceClock();
}
