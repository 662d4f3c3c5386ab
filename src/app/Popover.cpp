#include "app/Popover.h"

#include "ui/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {
// How long the focus may take to come back from a closed sheet, and to
// arrive in the popover just shown (a focus loss from before may come first).
constexpr int sheetHandBackMs = 250;
constexpr qint64 showSettleMs = 300;
constexpr Qt::WindowFlags popoverFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
} // namespace

Popover::Popover(QWidget* content, QWidget* parent)
    : QWidget(parent, popoverFlags)
    , m_content(content) {
    // The window manager and tests find it by this name.
    setWindowTitle(QStringLiteral("Zeiterfassung"));
    setFixedSize(contentSize);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Popover::onFocusWindowChanged);
}

QPoint Popover::placement(const QRect& anchor, const QRect& screen, const QRect& available) {
    constexpr int gap = 4;
    const int width = contentSize.width();
    const int height = contentSize.height();
    int x = anchor.x() + anchor.width() / 2 - width / 2;
    x = qBound(available.left(), x, qMax(available.left(), available.right() + 1 - width));
    const bool bottomPanel = anchor.y() + anchor.height() / 2 > screen.y() + screen.height() / 2;
    int y = bottomPanel ? anchor.top() - gap - height : anchor.bottom() + 1 + gap;
    y = qBound(available.top(), y, qMax(available.top(), available.bottom() + 1 - height));
    return {x, y};
}

void Popover::showRelativeTo(const QRect& anchor) {
    if (m_standalone) {
        present();
        return;
    }
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen) {
        // The window itself, not its frame: Qt may remember the frame of
        // the ordinary window it was.
        setGeometry(
            QRect(placement(anchor, screen->geometry(), screen->availableGeometry()), contentSize));
    }
    present();
}

void Popover::present() {
    // Shown again right after it hid, Qt may still count this window as the
    // focused one from before and let the new activation pass unnoticed.
    const bool staleFocus = QGuiApplication::focusWindow() == windowHandle() && !isVisible();
    show();
    raise();
    activateWindow();
    if (staleFocus && !isActiveWindow()) {
        QApplication::setActiveWindow(this);
    }
    focusFirstInput();
}

void Popover::close() {
    hide();
}

void Popover::becomeStandaloneWindow() {
    m_standalone = true;
    setGrab(false);
    const bool wasVisible = isVisible();
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("Zeiterfassung"));
    setFixedSize(contentSize);
    if (wasVisible) {
        show();
    }
}

void Popover::becomePopover() {
    if (!m_standalone) {
        return;
    }
    m_standalone = false;
    // Hidden: the tray icon opens it where it belongs.
    hide();
    // A new native window: the old one keeps the window manager's frame in
    // Qt's view (and with it a wrong position and activation).
    destroy();
    setWindowFlags(popoverFlags);
    setWindowTitle(QStringLiteral("Zeiterfassung"));
    setFixedSize(contentSize);
}

bool Popover::hasOpenChildWindow() const {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window != windowHandle() && window->isVisible() && ownsWindow(window)) {
            return true;
        }
    }
    return false;
}

qint64 Popover::msSinceAutoHide() const {
    return m_sinceAutoHide.isValid() ? m_sinceAutoHide.elapsed() : -1;
}

bool Popover::ownsWindow(const QWindow* window) const {
    for (const QWindow* w = window; w; w = w->transientParent()) {
        if (w == windowHandle()) {
            return true;
        }
    }
    // Widgets parented to the popover (sheets, alerts, their menus).
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) {
            for (QWidget* p = widget; p; p = p->parentWidget()) {
                if (p == this) {
                    return true;
                }
            }
        }
    }
    return false;
}

void Popover::onFocusWindowChanged(QWindow* window) {
    const bool fromOwnSheet =
        m_lastFocus && m_lastFocus != windowHandle() && ownsWindow(m_lastFocus);
    m_lastFocus = window;
    if (m_standalone || !isVisible()) {
        return;
    }
    if (window == windowHandle()) {
        setGrab(!hasOpenChildWindow());
        return;
    }
    // A sheet or alert of ours has the focus: it needs the pointer.
    setGrab(false);
    if (window && ownsWindow(window)) {
        return;
    }
    // Focus went elsewhere; decide once the dust settles. A sheet closing
    // hands the focus back to us a moment later, on a busy machine later
    // than the next turn.
    qint64 settle = fromOwnSheet && !window ? sheetHandBackMs : 0;
    if (m_sinceShown.isValid() && m_sinceShown.elapsed() < showSettleMs) {
        settle = qMax(settle, showSettleMs - m_sinceShown.elapsed());
    }
    QTimer::singleShot(int(settle), this, [this] {
        QWindow* focus = QGuiApplication::focusWindow();
        if (isVisible() && !m_standalone && focus != windowHandle() &&
            !(focus && ownsWindow(focus)) && !hasOpenChildWindow()) {
            hideBecauseClickedElsewhere();
        }
    });
}

void Popover::setGrab(bool grab) {
    if (grab == m_grabbing || !windowHandle()) {
        return;
    }
    if (grab) {
        // Where no window manager moves the focus, a grab sees the click elsewhere.
        m_grabbing = windowHandle()->setMouseGrabEnabled(true);
    } else {
        windowHandle()->setMouseGrabEnabled(false);
        m_grabbing = false;
    }
}

void Popover::hideBecauseClickedElsewhere() {
    m_sinceAutoHide.start();
    hide();
}

bool Popover::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (!m_standalone && isVisible()) {
            setGrab(!hasOpenChildWindow());
        }
        break;
    case QEvent::Enter:
        // A menu or pop-up of ours may have taken the grab; take it back.
        if (!m_standalone && isVisible() && isActiveWindow() && !hasOpenChildWindow()) {
            m_grabbing = false;
            setGrab(true);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Popover::mousePressEvent(QMouseEvent* event) {
    // With the grab, a press outside the window arrives here.
    if (!m_standalone && !rect().contains(event->position().toPoint())) {
        event->accept();
        hideBecauseClickedElsewhere();
        return;
    }
    QWidget::mousePressEvent(event);
}

void Popover::keyPressEvent(QKeyEvent* event) {
    // Reaches here only when no control used the key; a sheet has its own.
    if (event->key() == Qt::Key_Escape && !m_standalone && !hasOpenChildWindow()) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Popover::closeEvent(QCloseEvent* event) {
    if (m_standalone) {
        event->ignore();
        if (m_quitAlert) {
            m_quitAlert->raise();
            m_quitAlert->activateWindow();
            return;
        }
        if (m_wouldLoseWork && m_wouldLoseWork()) {
            // exit() rather than quit(): quit() would close this window again.
            m_quitAlert = MessageBox::confirm(
                this, QStringLiteral("Zeiterfassung beenden?"),
                QStringLiteral("Laufende Zeiterfassungen gehen beim Beenden verloren."),
                QStringLiteral("Beenden"), [] { QCoreApplication::exit(0); });
            return;
        }
        QCoreApplication::exit(0);
        return;
    }
    // The popover only hides; it lives as long as the process.
    event->ignore();
    hide();
}

void Popover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_sinceShown.start();
    if (!m_hiddenSheets.isEmpty()) {
        // Once the popover is on screen, so that they stack above it.
        QTimer::singleShot(0, this, &Popover::restoreSheets);
    }
    Q_EMIT visibilityChanged(true);
}

void Popover::hideEvent(QHideEvent* event) {
    setGrab(false);
    hideSheets();
    QWidget::hideEvent(event);
    Q_EMIT visibilityChanged(false);
}

// The open sheets and alerts of the popover (window-modal windows whose
// parent is inside it), outermost first.
QList<QWidget*> Popover::openSheets() const {
    QList<std::pair<int, QWidget*>> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == this || !widget->isVisible() || widget->windowModality() == Qt::NonModal) {
            continue;
        }
        int depth = 0;
        bool ours = false;
        for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
            depth += p->isWindow() ? 1 : 0;
            ours = ours || p == this;
        }
        if (ours) {
            found.append({depth, widget});
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QWidget*> sheets;
    for (const auto& [depth, widget] : found) {
        sheets.append(widget);
    }
    return sheets;
}

void Popover::hideSheets() {
    const QList<QWidget*> sheets = openSheets();
    // Innermost first, so that no sheet is left over a hidden one.
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it) {
        HiddenSheet hidden;
        hidden.sheet = *it;
        if (auto* field = qobject_cast<QLineEdit*>((*it)->focusWidget())) {
            hidden.field = field;
            hidden.cursor = field->cursorPosition();
            hidden.selectionStart = field->selectionStart();
            hidden.selectionLength = field->selectionLength();
        }
        m_hiddenSheets.prepend(hidden);
        (*it)->hide();
    }
}

void Popover::restoreSheets() {
    if (!isVisible()) {
        return;
    }
    const QList<HiddenSheet> sheets = std::exchange(m_hiddenSheets, {});
    QWidget* top = nullptr;
    for (const HiddenSheet& hidden : sheets) {
        if (QWidget* sheet = hidden.sheet) {
            sheet->show();
            sheet->raise();
            top = sheet;
            // A dialog shown selects its field's whole text: the next key
            // would replace what was typed before the popover hid.
            if (QLineEdit* field = hidden.field) {
                if (hidden.selectionStart >= 0) {
                    field->setSelection(hidden.selectionStart, hidden.selectionLength);
                } else {
                    field->setCursorPosition(hidden.cursor);
                }
            }
        }
    }
    if (top) {
        top->activateWindow();
    }
}

void Popover::focusFirstInput() {
    // Typing goes into the popover at once: the first text field on view.
    QWidget* focus = focusWidget();
    if (focus && qobject_cast<QLineEdit*>(focus) && focus->isVisible() && focus->isEnabled()) {
        focus->setFocus(Qt::PopupFocusReason);
        return;
    }
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        if (field->isVisible() && field->isEnabled() && field->window() == this) {
            field->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
}
