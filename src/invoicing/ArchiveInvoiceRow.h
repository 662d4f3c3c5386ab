#pragma once

#include "invoicing/InvoiceArchive.h"
#include "store/ArchivedInvoice.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class SymbolButton;
class SymbolView;

// The clickable part of a collapsed archive row: the invoice's title. Space,
// Return or a click opens and closes the row.
class ArchiveRowDisclosure : public QAbstractButton {
    Q_OBJECT
public:
    explicit ArchiveRowDisclosure(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// One archived invoice in the archive sheet: "<number> - <customer>", a
// delete button and a chevron; expanded, its date, time and amount.
class ArchiveInvoiceRow : public QWidget {
    Q_OBJECT
public:
    using Figures = std::function<InvoiceArchive::EntryInfo(const ArchivedInvoice&)>;

    ArchiveInvoiceRow(const ArchivedInvoice& invoice, Figures figures, QWidget* parent = nullptr);

    const ArchivedInvoice& invoice() const { return m_invoice; }
    // "<number> - <customer>", "Unbekannt" for an invoice without customer.
    static QString titleFor(const ArchivedInvoice& invoice);

    bool isExpanded() const;
    void setExpanded(bool expanded);
    // Recomputes the shown figures (the store changed); nothing while collapsed.
    void refreshFigures();

    ArchiveRowDisclosure* disclosure() const { return m_disclosure; }
    SymbolButton* deleteButton() const { return m_deleteButton; }
    // Made when the row is first expanded.
    QWidget* details() const { return m_details; }
    QString dateText() const;
    QString durationText() const;
    QString earningsText() const;
    // The row's context menu with its one item, "Löschen".
    QMenu* makeContextMenu(QWidget* parent);

Q_SIGNALS:
    void deleteRequested(const QUuid& id);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void makeDetails();

    ArchivedInvoice m_invoice;
    Figures m_figures;
    ArchiveRowDisclosure* m_disclosure;
    SymbolButton* m_deleteButton;
    SymbolView* m_chevron;
    QWidget* m_details = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_duration = nullptr;
    QLabel* m_earnings = nullptr;
};
