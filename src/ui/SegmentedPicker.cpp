#include "ui/SegmentedPicker.h"

#include "ui/CustomStyles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

using CustomStyles::SystemColor;

namespace {
constexpr int segmentHeight = 24;
constexpr int radius = 6;
constexpr int inset = 2;

class Segment : public QAbstractButton {
public:
    Segment(const QString& text, SegmentedPicker* picker)
        : QAbstractButton(picker)
        , m_picker(picker) {
        setText(text);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + 24, segmentHeight};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // A chosen segment stays chosen: another segment ends its choice.
    void nextCheckState() override { setChecked(true); }

    void keyPressEvent(QKeyEvent* event) override {
        const int step = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up      ? -1
                         : event->key() == Qt::Key_Right || event->key() == Qt::Key_Down ? 1
                                                                                         : 0;
        if (step == 0) {
            QAbstractButton::keyPressEvent(event);
            return;
        }
        const int next = qBound(0, m_picker->currentIndex() + step, m_picker->count() - 1);
        m_picker->setCurrentIndex(next);
        m_picker->segment(next)->setFocus(Qt::TabFocusReason);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        QColor ink = CustomStyles::color(this, SystemColor::primary);
        if (isChecked()) {
            QColor fill = CustomStyles::color(this, SystemColor::accent);
            if (!isEnabled()) {
                fill = CustomStyles::withOpacity(fill, 0.4);
            }
            painter.setPen(Qt::NoPen);
            painter.setBrush(isDown() ? fill.darker(115) : fill);
            painter.drawRoundedRect(area, radius - inset, radius - inset);
            ink = Qt::white;
        } else if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(CustomStyles::color(this, SystemColor::control));
            painter.drawRoundedRect(area, radius - inset, radius - inset);
        }
        CustomStyles::drawFocusRing(painter, this, QRectF(rect()), radius - 1, 2);
        if (!isEnabled()) {
            ink = CustomStyles::withOpacity(ink, 0.4);
        }
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width() - 8));
    }

private:
    SegmentedPicker* m_picker;
};
} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& segments, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const QString& text : segments) {
        auto* segment = new Segment(text, this);
        const int index = int(m_segments.size());
        // Toggled rather than clicked: screen readers toggle a checkable button.
        connect(segment, &QAbstractButton::toggled, this, [this, index](bool checked) {
            if (m_updating) {
                return;
            }
            if (checked) {
                setCurrentIndex(index);
            } else if (index == m_current) {
                m_segments.at(index)->setChecked(true); // the chosen one stays chosen
            }
        });
        m_segments.append(segment);
        row->addWidget(segment, 1);
    }
    if (!m_segments.isEmpty()) {
        m_updating = true;
        m_segments.first()->setChecked(true);
        m_updating = false;
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SegmentedPicker::setCurrentIndex(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    m_updating = true;
    for (int i = 0; i < count(); ++i) {
        m_segments.at(i)->setChecked(i == index);
    }
    m_updating = false;
    if (index != m_current) {
        m_current = index;
        Q_EMIT currentIndexChanged(index);
    }
}

QAbstractButton* SegmentedPicker::segment(int index) const {
    return index >= 0 && index < count() ? m_segments.at(index) : nullptr;
}

QSize SegmentedPicker::sizeHint() const {
    int width = 0;
    for (const QAbstractButton* segment : m_segments) {
        width = qMax(width, segment->sizeHint().width());
    }
    return {width * count(), segmentHeight};
}

QSize SegmentedPicker::minimumSizeHint() const {
    return sizeHint();
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    // The track behind the segments; the chosen segment paints itself over it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(
        CustomStyles::withOpacity(CustomStyles::color(this, SystemColor::secondary), 0.35), 1));
    painter.setBrush(CustomStyles::color(this, SystemColor::control));
    painter.drawRoundedRect(area, radius, radius);
}
