#include "invoicing/ArchiveSheetView.h"

#include "invoicing/ArchiveInvoiceRow.h"
#include "platform/Clock.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

QFont title2Font() {
    QFont font = CustomStyles::font(TextStyle::title, QFont::Bold);
    font.setPixelSize(17);
    return font;
}

QWidget* makeSectionHead(const QString& key, QWidget* parent) {
    auto* head = new QWidget(parent);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);
    row->addWidget(new SymbolView(QStringLiteral("calendar"), 14, SystemColor::accent, head));
    auto* label = new QLabel(key, head);
    CustomStyles::setTextStyle(label, TextStyle::headline);
    row->addWidget(label, 1);
    return head;
}

} // namespace

ArchiveSheetView::ArchiveSheetView(TimeTrackingStore& timeStore, QWidget* parent)
    : Sheet(parent)
    , m_timeStore(timeStore)
    , m_closeButton(
          new SymbolButton(QStringLiteral("xmark.circle.fill"), 20, SystemColor::secondary, this))
    , m_list(new QScrollArea(this))
    , m_listContent(new QWidget)
    , m_listLayout(new QVBoxLayout(m_listContent)) {
    setWindowTitle(QStringLiteral("Archivierte Rechnungen"));
    setFixedSize(400, 600);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(16);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* symbol =
        new SymbolView(QStringLiteral("archivebox.fill"), 20, SystemColor::primary, this);
    auto* title = new QLabel(QStringLiteral("Archivierte Rechnungen"), this);
    title->setFont(title2Font());
    titleRow->addWidget(symbol);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    m_closeButton->setToolTipText(QStringLiteral("Schließen"));
    titleRow->addWidget(m_closeButton);
    stack->addLayout(titleRow);

    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setAccessibleName(QStringLiteral("Archivierte Rechnungen"));
    m_listLayout->setContentsMargins(4, 0, 4, 0);
    m_listLayout->setSpacing(0);
    m_listLayout->addStretch(1);
    m_list->setWidget(m_listContent);
    stack->addWidget(m_list, 1);

    connect(m_closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(&m_timeStore, &TimeTrackingStore::changed, this, &ArchiveSheetView::storeChanged);
    rebuild();
    // The list takes the keys (scrolling, then Tab into the rows).
    m_list->setFocus();
}

ArchiveSheetView::~ArchiveSheetView() = default;

QList<InvoiceArchive::MonthGroup> ArchiveSheetView::groupedInvoices() const {
    return InvoiceArchive::groupedInvoices(m_timeStore.archivedInvoices());
}

InvoiceArchive::EntryInfo ArchiveSheetView::entryInfosFor(const ArchivedInvoice& invoice) {
    return index().entryInfosFor(invoice, Clock::now());
}

const InvoiceArchive::EntryIndex& ArchiveSheetView::index() {
    if (!m_index) {
        m_index.emplace(m_timeStore.projects());
    }
    return *m_index;
}

QStringList ArchiveSheetView::sectionKeys() const {
    QStringList keys;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        QWidget* widget = m_listLayout->itemAt(i)->widget();
        const QString key = m_sectionHeads.key(widget);
        if (widget && !key.isEmpty()) {
            keys.append(key);
        }
    }
    return keys;
}

QList<ArchiveInvoiceRow*> ArchiveSheetView::rows() const {
    QList<ArchiveInvoiceRow*> shown;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (auto* row = qobject_cast<ArchiveInvoiceRow*>(m_listLayout->itemAt(i)->widget())) {
            shown.append(row);
        }
    }
    return shown;
}

QList<QUuid> ArchiveSheetView::archivedIds() const {
    QList<QUuid> ids;
    ids.reserve(m_timeStore.archivedInvoices().size());
    for (const ArchivedInvoice& invoice : m_timeStore.archivedInvoices()) {
        ids.append(invoice.id);
    }
    return ids;
}

void ArchiveSheetView::storeChanged() {
    // Entries may have changed: the figures are looked up anew.
    m_index.reset();
    const QList<QUuid> ids = archivedIds();
    if (ids != m_shownIds) {
        // Only deletions (the usual change here) keep the other rows as they are.
        QList<QUuid> gone;
        qsizetype next = 0;
        for (const QUuid& id : m_shownIds) {
            if (next < ids.size() && ids.at(next) == id) {
                ++next;
            } else {
                gone.append(id);
            }
        }
        if (next == ids.size()) {
            removeRows(gone);
        } else {
            rebuild();
        }
        m_shownIds = ids;
    }
    for (ArchiveInvoiceRow* row : std::as_const(m_rows)) {
        row->refreshFigures();
    }
}

void ArchiveSheetView::removeRows(const QList<QUuid>& gone) {
    for (const QUuid& id : gone) {
        ArchiveInvoiceRow* row = m_rows.take(id);
        if (!row) {
            continue;
        }
        m_listLayout->removeWidget(row);
        row->hide();
        row->deleteLater(); // its own delete button may be what called
    }
    // A month without invoices loses its section.
    QSet<QString> keys;
    for (const ArchivedInvoice& invoice : m_timeStore.archivedInvoices()) {
        keys.insert(InvoiceArchive::monthKey(invoice.date));
    }
    for (auto it = m_sectionHeads.begin(); it != m_sectionHeads.end();) {
        if (keys.contains(it.key())) {
            ++it;
            continue;
        }
        m_listLayout->removeWidget(it.value());
        it.value()->deleteLater();
        it = m_sectionHeads.erase(it);
    }
}

void ArchiveSheetView::rebuild() {
    QSet<QUuid> expanded;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
        if (it.value()->isExpanded()) {
            expanded.insert(it.key());
        }
    }
    m_listContent->setUpdatesEnabled(false);
    while (m_listLayout->count() > 1) {
        QLayoutItem* item = m_listLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    m_rows.clear();
    m_sectionHeads.clear();

    const auto figures = [this](const ArchivedInvoice& invoice) { return entryInfosFor(invoice); };
    int position = 0;
    for (const InvoiceArchive::MonthGroup& group : groupedInvoices()) {
        QWidget* head = makeSectionHead(group.first, m_listContent);
        m_sectionHeads.insert(group.first, head);
        m_listLayout->insertWidget(position++, head);
        for (const ArchivedInvoice& invoice : group.second) {
            auto* row = new ArchiveInvoiceRow(invoice, figures, m_listContent);
            connect(row, &ArchiveInvoiceRow::deleteRequested, &m_timeStore,
                    &TimeTrackingStore::deleteArchivedInvoice);
            m_rows.insert(invoice.id, row);
            m_listLayout->insertWidget(position++, row);
            if (expanded.contains(invoice.id)) {
                row->setExpanded(true);
            }
        }
    }
    m_shownIds = archivedIds();
    m_listContent->setUpdatesEnabled(true);
}
