#include "invoicing/ArchiveInvoiceRow.h"

#include "platform/Formatting.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

// The thin translucent background of an expanded row.
class MaterialPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CustomStyles::color(this, SystemColor::control));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

QLabel* figureRow(QWidget* parent, QVBoxLayout* stack, const QString& caption, bool bold) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* label = new QLabel(caption, parent);
    CustomStyles::setTextStyle(label, TextStyle::caption);
    auto* value = new QLabel(parent);
    value->setFont(bold ? CustomStyles::font(TextStyle::caption, QFont::Bold)
                        : CustomStyles::font(TextStyle::caption));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label);
    row->addStretch(1);
    row->addWidget(value);
    stack->addLayout(row);
    return value;
}

} // namespace

ArchiveRowDisclosure::ArchiveRowDisclosure(const QString& title, QWidget* parent)
    : QAbstractButton(parent) {
    setText(title);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    CustomStyles::setTextStyle(this, TextStyle::body);
}

QSize ArchiveRowDisclosure::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 4, metrics.height() + 6};
}

QSize ArchiveRowDisclosure::minimumSizeHint() const {
    return {40, sizeHint().height()};
}

void ArchiveRowDisclosure::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(CustomStyles::color(this, SystemColor::primary));
    const QRect area = rect().adjusted(2, 0, -2, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(
            CustomStyles::withOpacity(CustomStyles::color(this, SystemColor::accent), 0.6), 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void ArchiveRowDisclosure::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

ArchiveInvoiceRow::ArchiveInvoiceRow(const ArchivedInvoice& invoice, Figures figures,
                                     QWidget* parent)
    : QWidget(parent)
    , m_invoice(invoice)
    , m_figures(std::move(figures))
    , m_disclosure(new ArchiveRowDisclosure(titleFor(invoice), this))
    , m_deleteButton(new SymbolButton(QStringLiteral("trash"), 14, SystemColor::red, this))
    , m_chevron(new SymbolView(QStringLiteral("chevron.right"), 12, SystemColor::secondary, this)) {
    m_deleteButton->setToolTipText(QStringLiteral("Löschen"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 4, 0, 4);
    head->setSpacing(6);
    head->addWidget(m_disclosure, 1);
    head->addWidget(m_deleteButton);
    head->addWidget(m_chevron);
    stack->addLayout(head);
    connect(m_disclosure, &QAbstractButton::toggled, this, &ArchiveInvoiceRow::setExpanded);
    connect(m_deleteButton, &QAbstractButton::clicked, this,
            [this] { Q_EMIT deleteRequested(m_invoice.id); });
}

QString ArchiveInvoiceRow::titleFor(const ArchivedInvoice& invoice) {
    return invoice.invoiceNumber + QStringLiteral(" - ") +
           invoice.customerName.value_or(QStringLiteral("Unbekannt"));
}

bool ArchiveInvoiceRow::isExpanded() const {
    return m_disclosure->isChecked();
}

void ArchiveInvoiceRow::setExpanded(bool expanded) {
    if (m_disclosure->isChecked() != expanded) {
        m_disclosure->setChecked(expanded); // comes back here through toggled
        return;
    }
    m_chevron->setSymbol(expanded ? QStringLiteral("chevron.down")
                                  : QStringLiteral("chevron.right"));
    if (expanded) {
        if (!m_details) {
            makeDetails();
        }
        refreshFigures();
    }
    if (m_details) {
        m_details->setVisible(expanded);
    }
}

void ArchiveInvoiceRow::makeDetails() {
    m_details = new MaterialPanel(this);
    auto* stack = new QVBoxLayout(m_details);
    stack->setContentsMargins(8, 8, 8, 8);
    stack->setSpacing(8);
    m_date = figureRow(m_details, stack, QStringLiteral("Datum:"), false);
    m_duration = figureRow(m_details, stack, QStringLiteral("Zeit:"), false);
    m_earnings = figureRow(m_details, stack, QStringLiteral("Betrag:"), true);
    m_date->setText(Formatting::dateInStyle(m_invoice.date, Formatting::Style::Long, {}));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_details);
}

void ArchiveInvoiceRow::refreshFigures() {
    if (!isExpanded() || !m_details) {
        return;
    }
    const InvoiceArchive::EntryInfo info = m_figures(m_invoice);
    m_duration->setText(info.formattedDuration);
    m_earnings->setText(info.formattedEarnings);
}

QString ArchiveInvoiceRow::dateText() const {
    return m_date ? m_date->text() : QString();
}

QString ArchiveInvoiceRow::durationText() const {
    return m_duration ? m_duration->text() : QString();
}

QString ArchiveInvoiceRow::earningsText() const {
    return m_earnings ? m_earnings->text() : QString();
}

QMenu* ArchiveInvoiceRow::makeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* remove = menu->addAction(
        Icons::icon(QStringLiteral("trash"), CustomStyles::color(this, SystemColor::red), 14),
        QStringLiteral("Löschen"));
    connect(remove, &QAction::triggered, this, [this] { Q_EMIT deleteRequested(m_invoice.id); });
    return menu;
}

void ArchiveInvoiceRow::mousePressEvent(QMouseEvent* event) {
    // The chevron and the row's free space open and close it too.
    const bool onHead = !m_details || !m_details->isVisible() || event->pos().y() < m_details->y();
    if (event->button() == Qt::LeftButton && onHead) {
        m_disclosure->toggle();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ArchiveInvoiceRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
