#include "app/FileNoticeAlert.h"

#include "ui/MessageBox.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace {

QString quoted(const QString& text) {
    return QStringLiteral("„%1“").arg(text);
}

QString paragraph(const FileNotices::Notice& notice) {
    const QFileInfo file(notice.path);
    const QString where =
        QStringLiteral("%1 im Ordner %2")
            .arg(quoted(file.fileName()), quoted(QDir::toNativeSeparators(file.absolutePath())));
    if (notice.keptAs.isEmpty()) {
        return QStringLiteral("%1 ist keine gewöhnliche Datei und wurde weder gelesen noch "
                              "verändert. Solange sie dort liegt, können diese Daten nicht "
                              "gespeichert werden.")
            .arg(where);
    }
    return QStringLiteral("%1 konnte nicht gelesen werden; Plumewarden hat ohne ihren Inhalt "
                          "begonnen. Sie bleibt erhalten: Vor dem nächsten Speichern wird sie "
                          "unverändert aufbewahrt als %2.")
        .arg(where, quoted(QFileInfo(notice.keptAs).fileName()));
}

} // namespace

FileNoticeAlert::FileNoticeAlert(QWidget* popover, QObject* parent)
    : QObject(parent)
    , m_popover(popover) {
    connect(&FileNotices::instance(), &FileNotices::reported, this, &FileNoticeAlert::schedule);
    m_popover->installEventFilter(this);
    schedule();
}

bool FileNoticeAlert::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_popover && event->type() == QEvent::Show) {
        schedule();
    }
    return QObject::eventFilter(watched, event);
}

QString FileNoticeAlert::title(const QList<FileNotices::Notice>& notices) {
    return notices.size() == 1 ? QStringLiteral("Datei nicht lesbar")
                               : QStringLiteral("Dateien nicht lesbar");
}

QString FileNoticeAlert::message(const QList<FileNotices::Notice>& notices) {
    QStringList paragraphs;
    for (const FileNotices::Notice& notice : notices) {
        paragraphs.append(paragraph(notice));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

// On the next turn: a notice reported while the popover is being built (the
// store loads then) waits until the popover is on screen.
void FileNoticeAlert::schedule() {
    if (m_scheduled) {
        return;
    }
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        showPending();
    });
}

void FileNoticeAlert::showPending() {
    if (m_alertOpen || !m_popover->isVisible() || !FileNotices::instance().hasPending()) {
        return;
    }
    const QList<FileNotices::Notice> notices = FileNotices::instance().take();
    m_alertOpen = true;
    MessageBox::warn(m_popover, title(notices), message(notices), [this] {
        m_alertOpen = false;
        schedule(); // what was reported while it was up comes next
    });
}
