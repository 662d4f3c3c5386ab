#pragma once

#include <QDialog>

// A sheet of the popover: a window-modal dialog over its parent's window,
// drawn without a title bar (so no window manager offers to minimise it),
// centred over that window and kept above it. Escape cancels it.
// Every sheet of the screens derives from this.
class Sheet : public QDialog {
    Q_OBJECT
public:
    explicit Sheet(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void centreOverParent();
};
