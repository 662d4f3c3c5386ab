#pragma once

#include "platform/FileNotices.h"

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

// Tells the user, once, which data files could not be read and where their
// content is kept: an alert over the popover as soon as it is on screen (at
// once when it already is). The readers only report; this shows.
class FileNoticeAlert : public QObject {
    Q_OBJECT
public:
    // `popover` is the window the alert sits over.
    explicit FileNoticeAlert(QWidget* popover, QObject* parent = nullptr);

    // The alert's title and text for these notices.
    static QString title(const QList<FileNotices::Notice>& notices);
    static QString message(const QList<FileNotices::Notice>& notices);

    // Shows what is pending when the popover is on screen and no alert is.
    void showPending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();

    QWidget* m_popover;
    bool m_alertOpen = false;
    bool m_scheduled = false;
};
