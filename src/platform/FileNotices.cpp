#include "platform/FileNotices.h"

#include <utility>

FileNotices& FileNotices::instance() {
    static FileNotices notices;
    return notices;
}

FileNotices::Notice FileNotices::report(const QString& path, const QString& keptAs) {
    for (const Notice& earlier : std::as_const(m_reported)) {
        if (earlier.path == path) {
            return earlier;
        }
    }
    const Notice notice{path, keptAs};
    m_reported.append(notice);
    m_pending.append(notice);
    Q_EMIT reported();
    return notice;
}

QList<FileNotices::Notice> FileNotices::take() {
    return std::exchange(m_pending, {});
}
