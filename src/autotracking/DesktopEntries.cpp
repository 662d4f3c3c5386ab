#include "autotracking/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

QString unescape(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out.append(u' ');
            break;
        case 'n':
            out.append(u'\n');
            break;
        case 't':
            out.append(u'\t');
            break;
        case 'r':
            out.append(u'\r');
            break;
        default:
            out.append(next);
            break;
        }
    }
    return out;
}

QStringList pathList(const QByteArray& value, const QString& fallback) {
    const QString text = value.isEmpty() ? fallback : QFile::decodeName(value);
    QStringList folders;
    for (const QString& folder : text.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder)) { // relative entries are to be ignored
            folders.append(QDir::cleanPath(folder));
        }
    }
    return folders;
}

} // namespace

QStringList DesktopEntries::dataFolders() {
    QStringList folders =
        pathList(qgetenv("XDG_DATA_HOME"), QDir::homePath() + QStringLiteral("/.local/share"));
    folders += pathList(qgetenv("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
    folders.removeDuplicates();
    return folders;
}

QStringList DesktopEntries::userLanguages() {
    QByteArray locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qgetenv(name);
        if (!locale.isEmpty()) {
            break;
        }
    }
    QString text = QString::fromLatin1(locale);
    QString modifier;
    if (const qsizetype at = text.indexOf(u'@'); at >= 0) {
        modifier = text.mid(at);
        text.truncate(at);
    }
    if (const qsizetype dot = text.indexOf(u'.'); dot >= 0) {
        text.truncate(dot);
    }
    if (text.isEmpty() || text == u"C" || text == u"POSIX") {
        return {};
    }
    const QString language = text.section(u'_', 0, 0);
    QStringList candidates;
    if (text != language) {
        if (!modifier.isEmpty()) {
            candidates.append(text + modifier);
        }
        candidates.append(text);
    }
    if (!modifier.isEmpty()) {
        candidates.append(language + modifier);
    }
    candidates.append(language);
    return candidates;
}

std::optional<DesktopEntries::Entry>
DesktopEntries::parse(const QByteArray& bytes, const QString& id, const QStringList& languages) {
    bool inMainGroup = false;
    QString type;
    QString name;
    QHash<QString, QString> localizedNames;
    Entry entry;
    entry.id = id;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            if (inMainGroup) {
                break; // only the first group describes the application
            }
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMainGroup) {
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = unescape(QStringView(line).mid(equals + 1).trimmed());
        if (key == u"Type") {
            type = value;
        } else if (key == u"Name") {
            name = value;
        } else if (key.startsWith(u"Name[") && key.endsWith(u']')) {
            localizedNames.insert(key.mid(5, key.size() - 6), value);
        } else if (key == u"StartupWMClass") {
            entry.startupWMClass = value;
        } else if (key == u"Icon") {
            entry.icon = value;
        } else if (key == u"Hidden" && value == u"true") {
            return std::nullopt; // the user removed it
        }
    }
    if (type != u"Application" || name.isEmpty()) {
        return std::nullopt;
    }
    entry.name = name;
    for (const QString& language : languages) {
        const auto localized = localizedNames.constFind(language);
        if (localized != localizedNames.cend() && !localized->isEmpty()) {
            entry.name = *localized;
            break;
        }
    }
    return entry;
}

std::optional<DesktopEntries::Entry> DesktopEntries::match(const QString& wmClass,
                                                           const QString& wmInstance) {
    rescanIfChanged();
    const auto find = [this](const QHash<QString, int>& index,
                             const QString& key) -> std::optional<Entry> {
        if (key.isEmpty()) {
            return std::nullopt;
        }
        const auto it = index.constFind(key);
        return it == index.cend() ? std::nullopt : std::optional<Entry>(m_entries[*it]);
    };
    for (const QString& key : {wmClass, wmInstance}) {
        if (auto entry = find(m_byWmClass, key)) {
            return entry;
        }
    }
    for (const QString& key : {wmClass.toLower(), wmInstance.toLower()}) {
        if (auto entry = find(m_byId, key)) {
            return entry;
        }
    }
    for (const QString& key : {wmClass.toLower(), wmInstance.toLower()}) {
        if (auto entry = find(m_byLastPart, key)) {
            return entry;
        }
    }
    return std::nullopt;
}

void DesktopEntries::rescanIfChanged() {
    QList<QPair<QString, QDateTime>> current;
    for (const QString& folder : dataFolders()) {
        const QString applications = folder + QStringLiteral("/applications");
        current.append({applications, QFileInfo(applications).lastModified()});
    }
    if (!m_hasScanned || current != m_scanned) {
        m_scanned = current;
        scan();
    }
}

void DesktopEntries::scan() {
    m_hasScanned = true;
    m_entries.clear();
    m_byWmClass.clear();
    m_byId.clear();
    m_byLastPart.clear();
    const QStringList languages = userLanguages();
    QSet<QString> seen;
    int files = 0;
    for (const auto& folder : std::as_const(m_scanned)) {
        const QString root = folder.first;
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext() && files < maxFiles) {
            const QString path = it.next();
            ++files;
            QString id = path.mid(root.size() + 1);
            id.chop(int(qstrlen(".desktop")));
            id.replace(u'/', u'-');
            if (seen.contains(id)) {
                continue; // an earlier folder's entry of this id wins, hidden or not
            }
            seen.insert(id);
            QFile file(path);
            if (file.size() > maxFileSize || !file.open(QIODevice::ReadOnly)) {
                continue;
            }
            const auto entry = parse(file.read(maxFileSize), id, languages);
            if (!entry) {
                continue;
            }
            const int index = int(m_entries.size());
            m_entries.append(*entry);
            // The first entry found for a key keeps it.
            if (!entry->startupWMClass.isEmpty() && !m_byWmClass.contains(entry->startupWMClass)) {
                m_byWmClass.insert(entry->startupWMClass, index);
            }
            if (!m_byId.contains(id.toLower())) {
                m_byId.insert(id.toLower(), index);
            }
            if (const qsizetype dot = id.lastIndexOf(u'.'); dot >= 0) {
                const QString lastPart = id.mid(dot + 1).toLower();
                if (!m_byLastPart.contains(lastPart)) {
                    m_byLastPart.insert(lastPart, index);
                }
            }
        }
    }
}
