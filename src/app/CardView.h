#pragma once

#include <QWidget>

class QVBoxLayout;

// The padded container of the project screen's cards. It draws nothing itself:
// no background, border or rounding, whatever `cornerRadius` holds.
class CardView : public QWidget {
    Q_OBJECT
public:
    explicit CardView(QWidget* content, int padding = 12, int cornerRadius = 8,
                      QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    int padding() const { return m_padding; }
    int cornerRadius() const { return m_cornerRadius; }

private:
    QWidget* m_content;
    int m_padding;
    int m_cornerRadius;
};
