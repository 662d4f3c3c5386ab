#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// Tells the registry that a day window is closing. A child of its window, so
// it goes with the window; the registry only points at it.
class DetailWindowDelegate : public QObject {
    Q_OBJECT
public:
    explicit DetailWindowDelegate(QWidget* window);

    std::function<void()> onWindowClose;

    // Runs onWindowClose, when set.
    void windowWillClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The process-wide registry of open day windows, one entry per day key. Each
// window owns itself and its day's data and deletes itself when closed, so an
// entry only points at it: replacing an entry leaves the earlier window open
// and intact, and an entry whose window has gone reads as empty.
class DetailWindowManager {
public:
    static inline const QString keyPrefix = QStringLiteral("detailWindowController_");

    struct Entry {
        QPointer<QWidget> controller; // the window
        QPointer<DetailWindowDelegate> delegate;
    };

    static DetailWindowManager& shared();

    const QHash<QString, Entry>& windowControllers() const { return m_windowControllers; }

    // Drops the entries of windows that are gone or hidden, then stores the
    // window under keyPrefix + key, replacing what was there. Closing the
    // window removes its entry; closing a window whose entry was replaced
    // leaves the newer entry alone.
    void registerWindow(QWidget* windowController, DetailWindowDelegate* delegate,
                        const QString& key);
    void cleanupClosedWindows();

private:
    DetailWindowManager() = default;
    ~DetailWindowManager();

    QHash<QString, Entry> m_windowControllers;
};
