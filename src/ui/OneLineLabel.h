#pragma once

#include <QLabel>

// A one-line label that shortens its text with "…" when it does not fit, and
// then shows the whole text as its tooltip. text() stays the whole text (and
// so does the accessible name); line breaks are drawn as blanks.
class OneLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit OneLineLabel(QWidget* parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);

    // The text does not fit and is drawn shortened.
    bool isElided() const;
    // What is drawn.
    QString shownText() const;
    // The tooltip it shows unless one is set: the whole text while elided.
    QString elidedToolTip() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode;
};
