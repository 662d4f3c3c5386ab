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

    // The thin border that sets a window without a frame off the popover
    // (alerts are drawn the same way).
    static void paintEdge(QWidget* window);
    // Centres `window` over its parent's window, kept on that screen; one
    // taller than that window starts at its edge next to the panel instead.
    static void centreOverParent(QWidget* window);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
