#pragma once

#include <QLabel>

// A one-line label for names of any length: what does not fit is elided with
// "…", and the full text becomes the tooltip. text() stays the full text, so
// screen readers read all of it.
class OneLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit OneLineLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    // What is drawn: the text on one line, elided to the width there is.
    QString shownText() const;
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();
};
