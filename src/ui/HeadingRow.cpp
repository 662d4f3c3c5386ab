#include "ui/HeadingRow.h"

#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int symbolSize = 16;
}

HeadingRow::HeadingRow(const QString& title, const QString& systemImage, int spacing,
                       QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_systemImage(systemImage)
    , m_symbol(new QLabel(this))
    , m_titleLabel(new QLabel(title, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    m_symbol->setFixedSize(symbolSize, symbolSize);
    CustomStyles::setTextStyle(m_titleLabel, CustomStyles::TextStyle::headline);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    applyColors();
}

QColor HeadingRow::symbolColor() const {
    return CustomStyles::isDark(palette())
               ? QColor(Qt::white)
               : CustomStyles::color(this, CustomStyles::SystemColor::accent);
}

QColor HeadingRow::titleColor() const {
    return CustomStyles::isDark(palette())
               ? QColor(Qt::white)
               : CustomStyles::color(this, CustomStyles::SystemColor::primary);
}

void HeadingRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_applying) {
        applyColors();
    }
}

void HeadingRow::applyColors() {
    m_applying = true;
    m_symbol->setPixmap(
        Icons::pixmap(m_systemImage, symbolColor(), symbolSize, devicePixelRatioF()));
    QPalette own = m_titleLabel->palette();
    own.setColor(QPalette::WindowText, titleColor());
    m_titleLabel->setPalette(own);
    m_applying = false;
}
