#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The installed applications' .desktop entries, looked up by a window's
// WM_CLASS. Scanned on first use and again when an applications folder has
// changed since.
class DesktopEntries {
public:
    struct Entry {
        QString id;   // desktop-file id without ".desktop" ("org.gnome.Terminal")
        QString name; // Name in the user's language where the entry has one
        QString startupWMClass;
        QString icon; // name in the icon theme, or an absolute path
    };

    // Folders searched, most important first: $XDG_DATA_HOME, then $XDG_DATA_DIRS.
    static QStringList dataFolders();
    // The locale names of the user's language to try for "Name[...]", most
    // specific first ("de_DE@euro", "de_DE", "de@euro", "de").
    static QStringList userLanguages();

    // By StartupWMClass (class, then instance), else by desktop-file name
    // (whole id, then its last dotted part) compared to class, then instance
    // without regard to case.
    std::optional<Entry> match(const QString& wmClass, const QString& wmInstance);

    // Reads one entry; nullopt for what is no visible application.
    static std::optional<Entry> parse(const QByteArray& bytes, const QString& id,
                                      const QStringList& languages);

    // Limits against a folder of junk: files read and their size.
    static constexpr int maxFiles = 10000;
    static constexpr qint64 maxFileSize = 256 * 1024;

private:
    void rescanIfChanged();
    void scan();

    QList<Entry> m_entries;
    QHash<QString, int> m_byWmClass;
    QHash<QString, int> m_byId;                 // lower case
    QHash<QString, int> m_byLastPart;           // lower case
    QList<QPair<QString, QDateTime>> m_scanned; // folders and their times at the scan
    bool m_hasScanned = false;
};
