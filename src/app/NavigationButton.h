#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

class QVariantAnimation;

// The icon-and-caption button of the navigation bar and the project toolbar:
// 70 × 46 content with 4 pixels on each side, all of it clickable.
class NavigationButton : public QAbstractButton {
    Q_OBJECT
public:
    NavigationButton(const QString& icon, const QString& label, std::function<void()> action,
                     bool isDisabled = false, bool destructive = false, bool isSelected = false,
                     bool accent = false, QWidget* parent = nullptr);

    QString icon() const { return m_icon; }
    QString label() const { return m_label; }
    bool isDisabled() const { return !isEnabled(); }
    bool destructive() const { return m_destructive; }
    bool isSelected() const { return m_isSelected; }
    bool accent() const { return m_accent; }
    bool isHovered() const { return m_isHovered; }

    void setDisabled(bool disabled);
    void setDestructive(bool destructive);
    void setSelected(bool selected);
    void setAccent(bool accent);
    // Tests and the hover handlers: the pointer is over the button.
    void setHovered(bool hovered);

    // The colours of the tables, for the current state and palette.
    QColor foregroundColor() const;
    QColor backgroundColor() const;
    bool iconIsSemibold() const { return m_isSelected; }

    QSize sizeHint() const override { return {78, 46}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor backgroundFor(bool hovered) const;
    QColor foregroundFor(bool hovered) const;

    QString m_icon;
    QString m_label;
    std::function<void()> m_action;
    bool m_destructive;
    bool m_isSelected;
    bool m_accent;
    bool m_isHovered = false;
    // 0 = not hovered, 1 = hovered; eased over 0.1 s.
    qreal m_hoverProgress = 0;
    QVariantAnimation* m_hoverAnimation;
};
