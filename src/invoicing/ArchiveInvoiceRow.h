#pragma once

#include "invoicing/InvoiceArchive.h"
#include "store/ArchivedInvoice.h"

#include <QAbstractButton>
#include <functional>

class QMenu;
class SymbolButton;

// One archived invoice in the archive sheet. Collapsed, a line of
// "<number> - <customer>", a delete button and a chevron; a click on the line,
// Space or Return opens it to show the invoice's date, time and amount.
// A thousand of these make an archive: the row draws its line itself and
// makes its details only when first opened.
class ArchiveInvoiceRow : public QAbstractButton {
    Q_OBJECT
public:
    using Figures = std::function<InvoiceArchive::EntryInfo(const ArchivedInvoice&)>;

    ArchiveInvoiceRow(const ArchivedInvoice& invoice, Figures figures, QWidget* parent = nullptr);

    const ArchivedInvoice& invoice() const { return m_invoice; }
    // "<number> - <customer>", "Unbekannt" for an invoice without customer.
    static QString titleFor(const ArchivedInvoice& invoice);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Recomputes the shown figures (the store changed); nothing while collapsed.
    void refreshFigures();

    SymbolButton* deleteButton() const { return m_deleteButton; }
    // The chevron's symbol: "chevron.right", or "chevron.down" while open.
    QString chevronSymbol() const;
    // Made when the row is first expanded.
    QWidget* details() const { return m_details; }
    QString dateText() const;
    QString durationText() const;
    QString earningsText() const;
    // The row's context menu with its one item, "Löschen".
    QMenu* makeContextMenu(QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void deleteRequested(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    void makeDetails();
    int headHeight() const;
    void placeChildren();

    ArchivedInvoice m_invoice;
    Figures m_figures;
    SymbolButton* m_deleteButton;
    // Not the button's checked state: unchecking a button makes Qt look
    // through all its siblings, a thousand rows here.
    bool m_expanded = false;
    QWidget* m_details = nullptr;
};
