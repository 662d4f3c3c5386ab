#include "invoicing/InvoiceEntriesCard.h"

#include "invoicing/InvoiceEntryRowView.h"
#include "platform/Clock.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;
namespace Columns = InvoiceEntryColumns;

namespace {

constexpr int lineSpacing = 4;

int lineHeight() {
    return InvoiceEntryRowView::height() + lineSpacing;
}

// The row and its trash button inside one line of the list.
QRect rowRectIn(const QRect& line) {
    return QRect(line.left(), line.top(), line.width() - Columns::spacing - Columns::trash,
                 InvoiceEntryRowView::height());
}

QRect trashRectIn(const QRect& line) {
    const int height = InvoiceEntryRowView::height();
    return QRect(line.right() + 1 - Columns::trash, line.top() + (height - Columns::trash) / 2,
                 Columns::trash, Columns::trash);
}

class EntryLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* model = static_cast<const InvoiceEntriesModel*>(index.model());
        const InvoiceEntryRowView row(model->statuses().at(index.row()), model->hourlyRate());
        row.paint(painter, rowRectIn(option.rect), option.widget, Clock::now());
        const QRect trash = trashRectIn(option.rect);
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QColor red = CustomStyles::color(option.palette, SystemColor::red);
        constexpr int symbol = 16;
        painter->drawPixmap(trash.left() + (trash.width() - symbol) / 2,
                            trash.top() + (trash.height() - symbol) / 2,
                            Icons::pixmap(QStringLiteral("trash"), red, symbol, dpr));
        // As Qt's own views: only once the keyboard moved the focus.
        if ((option.state & QStyle::State_HasFocus) &&
            (option.state & QStyle::State_KeyboardFocusChange)) {
            QPen pen(CustomStyles::color(option.palette, SystemColor::accent), 1.5);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(rowRectIn(option.rect)).adjusted(1, 1, -1, -1), 4, 4);
            painter->restore();
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), lineHeight()};
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        auto* entries = static_cast<InvoiceEntriesModel*>(model);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Presses on the two controls are theirs alone.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            return trashRectIn(option.rect).contains(at) ||
                   InvoiceEntryRowView::checkboxRect(rowRectIn(option.rect))
                       .adjusted(-6, -6, 6, 6)
                       .contains(at);
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            const QPoint at = mouse->position().toPoint();
            const QUuid id = entries->statuses().at(index.row()).id;
            if (trashRectIn(option.rect).contains(at)) {
                Q_EMIT entries->deleteRequested(id);
                return true;
            }
            if (InvoiceEntryRowView::checkboxRect(rowRectIn(option.rect))
                    .adjusted(-6, -6, 6, 6)
                    .contains(at)) {
                Q_EMIT entries->toggleRequested(id,
                                                !entries->statuses().at(index.row()).isSelected);
                return true;
            }
            return false;
        }
        default:
            // Space toggles the current row.
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
    }
};

// Shows every row: the sheet's scroll area scrolls the list with the cards,
// and the wheel goes to it.
class EntryListView : public QListView {
public:
    explicit EntryListView(QWidget* parent)
        : QListView(parent) {
        setViewportMargins(Columns::inset, 0, Columns::inset, 0);
    }

protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            event->ignore();
            return false;
        }
        return QListView::viewportEvent(event);
    }
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

QLabel* heading(const QString& text, int width, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    CustomStyles::setTextStyle(label, TextStyle::subheadline);
    CustomStyles::setTextColor(label, SystemColor::secondary);
    label->setAlignment(alignment | Qt::AlignVCenter);
    if (width > 0) {
        label->setFixedWidth(width);
    }
    return label;
}

QPushButton* plainButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Return in a field of the sheet never presses a button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

void InvoiceEntriesModel::setStatuses(QList<InvoiceEntryStatus> statuses) {
    beginResetModel();
    m_statuses = std::move(statuses);
    endResetModel();
}

void InvoiceEntriesModel::setHourlyRate(std::optional<double> hourlyRate) {
    if (hourlyRate == m_hourlyRate) {
        return;
    }
    m_hourlyRate = hourlyRate;
    if (!m_statuses.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_statuses.size()) - 1));
    }
}

void InvoiceEntriesModel::emitRowChanged(qsizetype row) {
    const QModelIndex changed = index(int(row));
    Q_EMIT dataChanged(changed, changed);
}

bool InvoiceEntriesModel::setSelected(const QUuid& id, bool selected) {
    for (qsizetype i = 0; i < m_statuses.size(); ++i) {
        if (m_statuses[i].id == id) {
            if (m_statuses[i].isSelected != selected) {
                m_statuses[i].isSelected = selected;
                emitRowChanged(i);
            }
            return true;
        }
    }
    return false;
}

void InvoiceEntriesModel::setAllSelected(bool selected) {
    for (InvoiceEntryStatus& status : m_statuses) {
        status.isSelected = selected;
    }
    if (!m_statuses.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_statuses.size()) - 1));
    }
}

void InvoiceEntriesModel::markInvoiced(const QSet<QUuid>& ids) {
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < m_statuses.size(); ++i) {
        if (ids.contains(m_statuses[i].id) && !m_statuses[i].isInvoiced) {
            m_statuses[i].isInvoiced = true;
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first >= 0) {
        Q_EMIT dataChanged(index(int(first)), index(int(last)));
    }
}

bool InvoiceEntriesModel::removeStatus(const QUuid& id) {
    for (qsizetype i = 0; i < m_statuses.size(); ++i) {
        if (m_statuses[i].id == id) {
            beginRemoveRows({}, int(i), int(i));
            m_statuses.removeAt(i);
            endRemoveRows();
            return true;
        }
    }
    return false;
}

void InvoiceEntriesModel::appendStatus(const InvoiceEntryStatus& status) {
    const int row = int(m_statuses.size());
    beginInsertRows({}, row, row);
    m_statuses.append(status);
    endInsertRows();
}

void InvoiceEntriesModel::advanceClock() {
    for (qsizetype i = 0; i < m_statuses.size(); ++i) {
        if (!m_statuses[i].entry.endTime) {
            emitRowChanged(i);
        }
    }
}

bool InvoiceEntriesModel::hasOpenEntries() const {
    return std::any_of(m_statuses.cbegin(), m_statuses.cend(),
                       [](const InvoiceEntryStatus& s) { return !s.entry.endTime; });
}

int InvoiceEntriesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_statuses.size());
}

QVariant InvoiceEntriesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_statuses.size()) {
        return {};
    }
    const InvoiceEntryStatus& status = m_statuses.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return status.entry.taskName;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return InvoiceEntryRowView(status, m_hourlyRate).accessibleText(Clock::now());
    case Qt::CheckStateRole:
        return status.isSelected ? Qt::Checked : Qt::Unchecked;
    case EntryIdRole:
        return status.id;
    default:
        return {};
    }
}

bool InvoiceEntriesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= m_statuses.size() || role != Qt::CheckStateRole) {
        return false;
    }
    // Asked of the sheet, which owns the ticks.
    Q_EMIT toggleRequested(m_statuses.at(index.row()).id,
                           value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags InvoiceEntriesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

InvoiceEntriesCard::InvoiceEntriesCard(QWidget* parent)
    : InvoiceCard(8, 0, parent)
    , m_model(new InvoiceEntriesModel(this))
    , m_list(new EntryListView(this))
    , m_empty(new QLabel(QStringLiteral("Keine Einträge vorhanden."), this))
    , m_amountHeading(nullptr)
    , m_count(new QLabel(this))
    , m_totalTime(new QLabel(this))
    , m_totalAmount(new QLabel(this))
    , m_selectAll(plainButton(QStringLiteral("Alle auswählen"), this))
    , m_deselectAll(plainButton(QStringLiteral("Alle abwählen"), this))
    , m_create(plainButton(QStringLiteral("Rechnung erstellen"), this)) {
    stack()->setContentsMargins(0, Columns::inset, 0, Columns::inset);

    auto* title = new QLabel(QStringLiteral("Einträge zur Abrechnung"), this);
    CustomStyles::setTextStyle(title, TextStyle::headline);
    title->setContentsMargins(Columns::inset, 0, Columns::inset, 4);
    stack()->addWidget(title);

    // The headings stand over the rows' columns (and leave the trash column free).
    auto* headings = new QHBoxLayout;
    headings->setContentsMargins(2 * Columns::inset, 0,
                                 2 * Columns::inset + Columns::spacing + Columns::trash, 0);
    headings->setSpacing(Columns::spacing);
    m_headings << heading(QString(), Columns::check, Qt::AlignHCenter, this)
               << heading(QStringLiteral("Datum"), Columns::date, Qt::AlignLeft, this)
               << heading(QStringLiteral("Beschreibung"), 0, Qt::AlignLeft, this)
               << heading(QStringLiteral("Dauer"), Columns::duration(), Qt::AlignRight, this)
               << heading(QStringLiteral("Betrag"), Columns::amount(), Qt::AlignRight, this);
    m_amountHeading = m_headings.last();
    for (QLabel* label : m_headings) {
        headings->addWidget(label, label->text() == QLatin1String("Beschreibung") ? 1 : 0);
    }
    stack()->addLayout(headings);

    CustomStyles::setTextColor(m_empty, SystemColor::secondary);
    m_empty->setContentsMargins(Columns::inset, 8, Columns::inset, 0);
    stack()->addWidget(m_empty);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new EntryLineDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setMouseTracking(false);
    m_list->setAccessibleName(QStringLiteral("Einträge zur Abrechnung"));
    stack()->addWidget(m_list);

    auto* footer = new QVBoxLayout;
    footer->setSpacing(8);
    footer->setContentsMargins(Columns::inset, 0, Columns::inset, 0);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    divider->setForegroundRole(CustomStyles::role(SystemColor::secondary));
    footer->addWidget(divider);
    auto* totals = new QHBoxLayout;
    totals->setSpacing(0);
    totals->addWidget(m_count);
    totals->addStretch(1);
    totals->addWidget(m_totalTime);
    totals->addSpacing(8);
    m_totalAmount->setFont(CustomStyles::font(TextStyle::body, QFont::Bold));
    totals->addWidget(m_totalAmount);
    footer->addLayout(totals);
    stack()->addLayout(footer);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(Columns::inset, 8, Columns::inset, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_deselectAll);
    m_create->setToolTip(QStringLiteral("Strg+Eingabe"));
    buttons->addWidget(m_create);
    stack()->addLayout(buttons);

    connect(m_model, &QAbstractItemModel::rowsInserted, this, &InvoiceEntriesCard::updateRows);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &InvoiceEntriesCard::updateRows);
    connect(m_model, &QAbstractItemModel::modelReset, this, &InvoiceEntriesCard::updateRows);
    setHourlyRate(std::nullopt);
    updateRows();
}

void InvoiceEntriesCard::setHourlyRate(std::optional<double> hourlyRate) {
    m_model->setHourlyRate(hourlyRate);
    m_amountHeading->setVisible(hourlyRate.has_value());
    m_totalAmount->setVisible(hourlyRate.has_value());
}

void InvoiceEntriesCard::updateRows() {
    const int rows = m_model->rowCount();
    m_empty->setVisible(rows == 0);
    m_list->setVisible(rows > 0);
    // No spacing after the last line.
    m_list->setFixedHeight(qMax(0, rows * lineHeight() - lineSpacing));
}

void InvoiceEntriesCard::setTotals(qsizetype selectedCount, const QString& totalTime,
                                   const QString& totalAmount) {
    m_count->setText(QStringLiteral("Ausgewählte Einträge: %1").arg(selectedCount));
    m_totalTime->setText(QStringLiteral("Gesamtzeit: ") + totalTime);
    m_totalAmount->setText(totalAmount);
}

QRect InvoiceEntriesCard::trashRect(int row) const {
    return trashRectIn(m_list->visualRect(m_model->index(row)));
}

QRect InvoiceEntriesCard::checkboxRect(int row) const {
    return InvoiceEntryRowView::checkboxRect(rowRectIn(m_list->visualRect(m_model->index(row))));
}
