#pragma once

#include <QList>
#include <QObject>
#include <QString>

// Data files that could not be read at start, collected for the app to tell
// the user once. The readers live below the screens and show nothing
// themselves: they report here, and the app decides when to show it.
class FileNotices : public QObject {
    Q_OBJECT
public:
    struct Notice {
        QString path; // the file that could not be read
        // Where its content is kept before anything replaces it; empty when the
        // file is no regular file and is left where it is, untouched.
        QString keptAs;
        friend bool operator==(const Notice&, const Notice&) = default;
    };

    static FileNotices& instance();

    // Records that `path` could not be read and where its content will be kept
    // (`keptAs`; empty when it is left untouched). Each path is told once per
    // process: reporting it again adds nothing and returns the first notice,
    // so a reader made anew keeps the name the user was given.
    Notice report(const QString& path, const QString& keptAs);
    // The notices not yet shown; each is handed out once.
    QList<Notice> take();
    bool hasPending() const { return !m_pending.isEmpty(); }

Q_SIGNALS:
    void reported();

private:
    QList<Notice> m_reported;
    QList<Notice> m_pending;
};
