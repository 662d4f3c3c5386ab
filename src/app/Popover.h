#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>

class QLineEdit;

// The 370 × 650 window of the tray icon: frameless, shown next to the icon,
// hidden by a click anywhere else or Escape, but kept while one of its own
// sheets or alerts is open. Its sheets and alerts are part of it: they hide
// with it and come back with it. Where there is no tray it is an ordinary
// window instead, until a tray comes.
class Popover : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize{370, 650};

    explicit Popover(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    bool isShown() const { return isVisible(); }
    // Below `anchor` (a tray icon's rectangle), or above it for a bottom
    // panel, kept inside the screen's available area.
    static QPoint placement(const QRect& anchor, const QRect& screen, const QRect& available);
    void showRelativeTo(const QRect& anchor);
    void close();
    // An ordinary window titled "Zeiterfassung"; closing it quits, after
    // asking while the quit guard says that something would be lost.
    void becomeStandaloneWindow();
    // Back from the ordinary window to the tray's popover, hidden.
    void becomePopover();
    bool isStandaloneWindow() const { return m_standalone; }
    void setQuitGuard(std::function<bool()> wouldLoseWork) {
        m_wouldLoseWork = std::move(wouldLoseWork);
    }
    // The alert that asks before quitting, while it is open.
    QWidget* quitAlert() const { return m_quitAlert.data(); }
    // Whether one of the popover's sheets, alerts or panels is open.
    bool hasOpenChildWindow() const;
    // Milliseconds since a click elsewhere hid the popover (-1: never).
    qint64 msSinceAutoHide() const;

Q_SIGNALS:
    void visibilityChanged(bool shown);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void onFocusWindowChanged(QWindow* window);
    bool ownsWindow(const QWindow* window) const;
    void setGrab(bool grab);
    void hideBecauseClickedElsewhere();
    void present();
    void focusFirstInput();
    QList<QWidget*> openSheets() const;
    void hideSheets();
    void restoreSheets();

    QWidget* m_content;
    bool m_standalone = false;
    bool m_grabbing = false;
    QElapsedTimer m_sinceAutoHide;
    QElapsedTimer m_sinceShown;
    // Sheets and alerts hidden with the popover, outermost first, with where
    // the typing stood in the field that had the keyboard.
    struct HiddenSheet {
        QPointer<QWidget> sheet;
        QPointer<QLineEdit> field;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    QList<HiddenSheet> m_hiddenSheets;
    std::function<bool()> m_wouldLoseWork;
    QPointer<QWidget> m_quitAlert;
    QPointer<QWindow> m_lastFocus;
};
