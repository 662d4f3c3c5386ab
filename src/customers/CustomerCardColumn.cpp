#include "customers/CustomerCardColumn.h"

#include "customers/CustomerRowView.h"

#include <QEvent>
#include <QResizeEvent>

namespace {
constexpr int sidePadding = 16;
constexpr int spacing = 12;
constexpr int bottomPadding = 12;
} // namespace

CustomerCardColumn::CustomerCardColumn(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void CustomerCardColumn::setCards(QList<CustomerRowView*> cards) {
    m_cards = std::move(cards);
    for (CustomerRowView* card : std::as_const(m_cards)) {
        if (card->isHidden()) {
            card->show();
        }
    }
    place();
}

QSize CustomerCardColumn::sizeHint() const {
    return {sidePadding * 4, m_contentHeight};
}

QSize CustomerCardColumn::minimumSizeHint() const {
    return sizeHint();
}

bool CustomerCardColumn::event(QEvent* event) {
    // A card asks for another height.
    if (event->type() == QEvent::LayoutRequest) {
        place();
        return true;
    }
    return QWidget::event(event);
}

void CustomerCardColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        place();
    }
}

void CustomerCardColumn::place() {
    const int cardWidth = qMax(0, width() - 2 * sidePadding);
    int y = 0;
    for (CustomerRowView* card : std::as_const(m_cards)) {
        const QRect frame(sidePadding, y, cardWidth, card->sizeHint().height());
        if (card->geometry() != frame) {
            card->setGeometry(frame);
        }
        y += frame.height() + spacing;
    }
    const int contentHeight = m_cards.isEmpty() ? 0 : y - spacing + bottomPadding;
    if (contentHeight != m_contentHeight) {
        m_contentHeight = contentHeight;
        // The scroll area resizes the column to its new minimum.
        updateGeometry();
    }
}
