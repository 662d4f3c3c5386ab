#pragma once

#include <QWidget>

class QLabel;

// The small heading of a group on the profile and settings screens: a symbol
// and a title in the headline style, both white in the dark scheme, the
// symbol in the accent colour and the title in the primary colour otherwise.
class HeadingRow : public QWidget {
    Q_OBJECT
public:
    HeadingRow(const QString& title, const QString& systemImage, int spacing,
               QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString systemImage() const { return m_systemImage; }
    QColor symbolColor() const;
    QColor titleColor() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QString m_title;
    QString m_systemImage;
    QLabel* m_symbol;
    QLabel* m_titleLabel;
    bool m_applying = false;
};
