#pragma once

#include "invoicing/InvoiceCard.h"
#include "invoicing/InvoiceEntryStatus.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <optional>

class QLabel;
class QListView;
class QPushButton;

// The billing list of the invoice sheet: one status per entry of the project,
// in list order. Only the sheet changes it.
class InvoiceEntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { EntryIdRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    const QList<InvoiceEntryStatus>& statuses() const { return m_statuses; }
    std::optional<double> hourlyRate() const { return m_hourlyRate; }

    void setStatuses(QList<InvoiceEntryStatus> statuses);
    void setHourlyRate(std::optional<double> hourlyRate);
    // On the first status with that id; false when there is none.
    bool setSelected(const QUuid& id, bool selected);
    void setAllSelected(bool selected);
    void markInvoiced(const QSet<QUuid>& ids);
    // Removes the first status with that id.
    bool removeStatus(const QUuid& id);
    void appendStatus(const InvoiceEntryStatus& status);
    // Rows of entries without an end grow with the clock.
    void advanceClock();
    bool hasOpenEntries() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // The user ticked or cleared a row's checkbox; the sheet decides.
    void toggleRequested(const QUuid& id, bool selected);
    // The user clicked a row's trash button.
    void deleteRequested(const QUuid& id);

private:
    void emitRowChanged(qsizetype row);

    QList<InvoiceEntryStatus> m_statuses;
    std::optional<double> m_hourlyRate;
};

// The entries card: heading, column headings, the billing list (or "Keine
// Einträge vorhanden."), the footer with the totals and the three buttons.
class InvoiceEntriesCard : public InvoiceCard {
    Q_OBJECT
public:
    explicit InvoiceEntriesCard(QWidget* parent = nullptr);

    InvoiceEntriesModel* model() const { return m_model; }
    QListView* listView() const { return m_list; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* amountHeading() const { return m_amountHeading; }
    QList<QLabel*> headings() const { return m_headings; }
    QLabel* countLabel() const { return m_count; }
    QLabel* totalTimeLabel() const { return m_totalTime; }
    QLabel* totalAmountLabel() const { return m_totalAmount; }
    QPushButton* selectAllButton() const { return m_selectAll; }
    QPushButton* deselectAllButton() const { return m_deselectAll; }
    QPushButton* createButton() const { return m_create; }

    // The rate decides the "Betrag" column and the footer amount.
    void setHourlyRate(std::optional<double> hourlyRate);
    // After rows were added or removed: the list's height, or the empty text.
    void updateRows();
    void setTotals(qsizetype selectedCount, const QString& totalTime, const QString& totalAmount);

    // Where a row's trash button sits, in the list's viewport.
    QRect trashRect(int row) const;
    QRect checkboxRect(int row) const;

private:
    InvoiceEntriesModel* m_model;
    QListView* m_list;
    QLabel* m_empty;
    QList<QLabel*> m_headings;
    QLabel* m_amountHeading;
    QLabel* m_count;
    QLabel* m_totalTime;
    QLabel* m_totalAmount;
    QPushButton* m_selectAll;
    QPushButton* m_deselectAll;
    QPushButton* m_create;
};
