#include "TestHome.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void setVariable(const char* name, const QString& value) {
    qputenv(name, QFile::encodeName(value));
}

} // namespace

TestHome::TestHome() : m_oldHome(qgetenv("HOME")) {
    Q_ASSERT(m_dir.isValid());
    const QString root = m_dir.path();
    setVariable("HOME", root);
    setVariable("XDG_CONFIG_HOME", root + QStringLiteral("/.config"));
    setVariable("XDG_DATA_HOME", root + QStringLiteral("/.local/share"));
    setVariable("XDG_CACHE_HOME", root + QStringLiteral("/.cache"));
    UserDefaults::resetStandard();
    // 2026-03-05 14:07:09 UTC: a fixed, ordinary moment.
    Clock::setNow(Date(794412429.0));
}

TestHome::~TestHome() {
    UserDefaults::resetStandard();
    Clock::useSystemTime();
    qputenv("HOME", m_oldHome);
}

QString TestHome::documents() const { return Paths::documents(); }

void TestHome::writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

QByteArray TestHome::readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
