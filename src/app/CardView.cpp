#include "app/CardView.h"

#include <QVBoxLayout>

CardView::CardView(QWidget* content, int padding, int cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_padding(padding)
    , m_cornerRadius(cornerRadius) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    layout->addWidget(content);
}
