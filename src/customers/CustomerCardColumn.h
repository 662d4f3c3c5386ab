#pragma once

#include <QList>
#include <QWidget>

class CustomerRowView;

// The cards of the customer list one below the other, 12 apart, placed by
// hand: only cards whose place changed are moved, so adding a customer to a
// thousand places one card, where a layout would place them all again.
class CustomerCardColumn : public QWidget {
public:
    explicit CustomerCardColumn(QWidget* parent = nullptr);

    const QList<CustomerRowView*>& cards() const { return m_cards; }
    // The column's cards from now on, top to bottom; each must be a child of it.
    void setCards(QList<CustomerRowView*> cards);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<CustomerRowView*> m_cards;
    int m_contentHeight = 0;
};
