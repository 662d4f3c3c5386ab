#pragma once

#include "store/Project.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <future>
#include <memory>
#include <optional>

// "projects.json" kept encoded beside the projects, in pieces, so that a save
// encodes again only what changed since the last one: stopping a timer at a
// hundred thousand entries encodes one run of entries, not all of them. The
// pieces joined are byte for byte what encodeProjects() writes.
//
// The store says what each of its operations changed, by position, right
// after changing it; encode() then encodes the pieces that changed.
class EncodedProjects {
public:
    // Entries are encoded in runs of at most this many: a change encodes its
    // run again, and a save hands over one piece per run.
    static constexpr qsizetype runLength = 64;

    EncodedProjects() = default;
    ~EncodedProjects();
    EncodedProjects(const EncodedProjects&) = delete;
    EncodedProjects& operator=(const EncodedProjects&) = delete;

    // Encodes all of `projects` on a worker thread, so that the first save
    // after loading a large file finds little left to do. Until then, and
    // after anything unforeseen, the next encode() encodes everything.
    void prepare(QList<Project> projects);

    // What an operation changed; positions are those after the change.
    void everythingChanged();
    void projectAppended();
    void projectChanged(qsizetype project); // its name or rate
    void projectRemoved(qsizetype project);
    void entriesCleared(qsizetype project);
    void entryAppended(qsizetype project);
    void entryChanged(qsizetype project, qsizetype entry);
    // `entry` is the position the removed entry had.
    void entryRemoved(qsizetype project, qsizetype entry);

    // The whole file for `projects`, in pieces to be written one after the
    // other; nullopt and the error when a number is not finite. Pieces that
    // could not be encoded are tried again at the next call.
    std::optional<QList<QByteArray>> encode(const QList<Project>& projects, QString* error);

private:
    struct Run {
        qsizetype count = 0;
        QByteArray bytes;          // empty: to be encoded
        bool encodedFirst = false; // encoded as its project's first run (no separator)
    };
    struct Pieces {
        QByteArray head;           // empty: to be encoded
        bool encodedFirst = false; // encoded as the first project
        QList<Run> runs;
    };

    static QList<Pieces> encodeAll(const QList<Project>& projects, const std::atomic_bool& cancel);
    static QList<Run> emptyRuns(qsizetype entryCount);
    // False when the entries failed to encode; `run` stays to be encoded.
    static bool encodeRun(Run& run, const Project& project, qsizetype first, bool isFirst,
                          qsizetype projectIndex, QString* error);
    static bool encodeHead(Pieces& pieces, const Project& project, qsizetype projectIndex,
                           QString* error);
    // Takes what prepare() encoded, waiting for it when it is not done yet.
    void finishPreparing();
    // The pieces of `project` once preparing is done; nullptr when they are
    // not known.
    Pieces* piecesOf(qsizetype project);
    // The run holding `entry`, and that entry's place in it.
    Run* runOf(qsizetype project, qsizetype entry, qsizetype* indexOfRun = nullptr);
    bool fits(const QList<Project>& projects) const;

    QList<Pieces> m_projects;
    bool m_known = false; // m_projects describes the projects
    std::future<QList<Pieces>> m_preparing;
    std::shared_ptr<std::atomic_bool> m_cancelPreparing;
};
