#include "invoicing/ArchiveInvoiceRow.h"

#include "platform/Formatting.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/RoundedPanel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

constexpr int inset = 4;        // above and below the line
constexpr int chevronSize = 12; // and the gaps around the delete button
constexpr int gap = 6;

// The opened part of a row: three lines of caption text, a label at the left
// and its value at the right, on a thin translucent background. Painted in
// one widget: a month of opened rows must not cost hundreds of labels.
class FiguresPanel : public RoundedPanel {
public:
    static constexpr int margin = 8;
    static constexpr int spacing = 8;

    explicit FiguresPanel(QWidget* parent)
        : RoundedPanel(
              8, [](const QWidget* w) { return CustomStyles::color(w, SystemColor::control); },
              parent) {
        setFont(CustomStyles::font(TextStyle::caption));
    }
    void setValue(int line, const QString& value) {
        m_values[line] = value;
        setAccessibleName(
            QStringLiteral("%1 %2, %3 %4, %5 %6")
                .arg(captions[0], m_values[0], captions[1], m_values[1], captions[2], m_values[2]));
        update();
    }
    QString value(int line) const { return m_values[line]; }
    QSize sizeHint() const override {
        const int line = fontMetrics().height();
        return {160, 2 * margin + 3 * line + 2 * spacing};
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        RoundedPanel::paintEvent(event);
        QPainter painter(this);
        painter.setPen(CustomStyles::color(this, SystemColor::primary));
        const int line = fontMetrics().height();
        const QFont bold = CustomStyles::font(TextStyle::caption, QFont::Bold);
        for (int i = 0; i < 3; ++i) {
            const QRect area(margin, margin + i * (line + spacing), width() - 2 * margin, line);
            painter.setFont(font());
            painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, captions[i]);
            painter.setFont(i == 2 ? bold : font());
            painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, m_values[i]);
        }
    }

private:
    static inline const QString captions[3] = {QStringLiteral("Datum:"), QStringLiteral("Zeit:"),
                                               QStringLiteral("Betrag:")};
    QString m_values[3];
};

FiguresPanel* panel(QWidget* details) {
    return static_cast<FiguresPanel*>(details);
}

} // namespace

ArchiveInvoiceRow::ArchiveInvoiceRow(const ArchivedInvoice& invoice, Figures figures,
                                     QWidget* parent)
    : QAbstractButton(parent)
    , m_invoice(invoice)
    , m_figures(std::move(figures))
    , m_deleteButton(new SymbolButton(QStringLiteral("trash"), 14, SystemColor::red, this)) {
    setText(titleFor(invoice));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    CustomStyles::setTextStyle(this, TextStyle::body);
    m_deleteButton->setToolTipText(QStringLiteral("Löschen"));
    connect(this, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    connect(m_deleteButton, &QAbstractButton::clicked, this,
            [this] { Q_EMIT deleteRequested(m_invoice.id); });
}

QString ArchiveInvoiceRow::titleFor(const ArchivedInvoice& invoice) {
    return invoice.invoiceNumber + QStringLiteral(" - ") +
           invoice.customerName.value_or(QStringLiteral("Unbekannt"));
}

QString ArchiveInvoiceRow::chevronSymbol() const {
    return isExpanded() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
}

int ArchiveInvoiceRow::headHeight() const {
    return qMax(fontMetrics().height() + 6, m_deleteButton->height()) + 2 * inset;
}

QSize ArchiveInvoiceRow::sizeHint() const {
    int height = headHeight();
    if (m_details && isExpanded()) {
        height += m_details->sizeHint().height();
    }
    return {fontMetrics().horizontalAdvance(text()) + m_deleteButton->width() + chevronSize +
                4 * gap,
            height};
}

QSize ArchiveInvoiceRow::minimumSizeHint() const {
    return {120, sizeHint().height()};
}

void ArchiveInvoiceRow::setExpanded(bool expanded) {
    if (expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    if (expanded) {
        if (!m_details) {
            makeDetails();
        }
        refreshFigures();
    }
    if (m_details) {
        m_details->setVisible(expanded);
    }
    placeChildren();
    updateGeometry();
    update();
}

void ArchiveInvoiceRow::makeDetails() {
    auto* figures = new FiguresPanel(this);
    figures->setValue(0, Formatting::dateInStyle(m_invoice.date, Formatting::Style::Long, {}));
    m_details = figures;
}

void ArchiveInvoiceRow::refreshFigures() {
    if (!isExpanded() || !m_details) {
        return;
    }
    const InvoiceArchive::EntryInfo info = m_figures(m_invoice);
    panel(m_details)->setValue(1, info.formattedDuration);
    panel(m_details)->setValue(2, info.formattedEarnings);
}

QString ArchiveInvoiceRow::dateText() const {
    return m_details ? panel(m_details)->value(0) : QString();
}

QString ArchiveInvoiceRow::durationText() const {
    return m_details ? panel(m_details)->value(1) : QString();
}

QString ArchiveInvoiceRow::earningsText() const {
    return m_details ? panel(m_details)->value(2) : QString();
}

QMenu* ArchiveInvoiceRow::makeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* remove = menu->addAction(
        Icons::icon(QStringLiteral("trash"), CustomStyles::color(this, SystemColor::red), 14),
        QStringLiteral("Löschen"));
    connect(remove, &QAction::triggered, this, [this] { Q_EMIT deleteRequested(m_invoice.id); });
    return menu;
}

void ArchiveInvoiceRow::placeChildren() {
    const int head = headHeight();
    const QSize button = m_deleteButton->size();
    m_deleteButton->move(width() - chevronSize - 2 * gap - button.width(),
                         (head - button.height()) / 2);
    if (m_details) {
        m_details->setGeometry(0, head, width(), m_details->sizeHint().height());
    }
}

void ArchiveInvoiceRow::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeChildren();
}

void ArchiveInvoiceRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int head = headHeight();
    const QRect line(2, 0, m_deleteButton->x() - gap - 2, head);
    painter.setFont(font());
    painter.setPen(CustomStyles::color(this, SystemColor::primary));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, line.width()));
    const QColor secondary = CustomStyles::color(this, SystemColor::secondary);
    painter.drawPixmap(width() - chevronSize - gap, (head - chevronSize) / 2,
                       Icons::pixmap(chevronSymbol(), secondary, chevronSize, devicePixelRatioF()));
    CustomStyles::drawFocusRing(painter, this, QRectF(0, 0, width(), head), 4);
}

bool ArchiveInvoiceRow::hitButton(const QPoint& position) const {
    // Only the line opens and closes the row, not its details.
    return position.y() >= 0 && position.y() < headHeight() && position.x() >= 0 &&
           position.x() < width();
}

void ArchiveInvoiceRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ArchiveInvoiceRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
