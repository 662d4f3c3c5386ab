#include "store/EncodedProjects.h"

#include "platform/Json.h"
#include "store/RecordsJson.h"

// The pieces are written by the same encoder as the whole file, resumed at the
// place where the piece belongs (Json::Encoder::resumeInside), so that the
// layout has one definition. The file is
//   "[" head(0) run ... run tail ... head(n) run ... tail "]"
// where a head is a project's members up to the opening bracket of its
// entries, with the separator before it, and a run is a few entries with the
// separators before each.

namespace {

// The members of the project object around its entries: only that there are
// some matters to the layout.
constexpr qsizetype membersBefore = 1;

// "]" and "}" closing a project, which depend only on whether it has entries.
const QByteArray& projectTail(bool hasEntries) {
    static const auto tail = [](qsizetype entries) {
        Json::Encoder encoder(true);
        encoder.resumeInside({{false, 1}, {true, membersBefore}, {false, entries}});
        encoder.endArray();
        encoder.endObject();
        return encoder.takeBytes();
    };
    static const QByteArray withEntries = tail(1);
    static const QByteArray withoutEntries = tail(0);
    return hasEntries ? withEntries : withoutEntries;
}

const QByteArray& documentStart() {
    static const QByteArray start = [] {
        Json::Encoder encoder(true);
        encoder.startArray();
        return encoder.takeBytes();
    }();
    return start;
}

const QByteArray& documentEnd(bool hasProjects) {
    static const auto end = [](qsizetype projects) {
        Json::Encoder encoder(true);
        encoder.resumeInside({{false, projects}});
        encoder.endArray();
        return encoder.takeBytes();
    };
    static const QByteArray withProjects = end(1);
    static const QByteArray withoutProjects = end(0);
    return hasProjects ? withProjects : withoutProjects;
}

} // namespace

EncodedProjects::~EncodedProjects() {
    if (m_cancelPreparing) {
        *m_cancelPreparing = true;
    }
    // The future of std::async waits for its worker when it goes.
}

void EncodedProjects::prepare(QList<Project> projects) {
    everythingChanged();
    m_cancelPreparing = std::make_shared<std::atomic_bool>(false);
    m_preparing = std::async(
        std::launch::async, [projects = std::move(projects), cancel = m_cancelPreparing]() mutable {
            // Let go of the projects as soon as they are encoded: while the list is
            // shared, the store's next change would copy it.
            const QList<Project> encoding = std::move(projects);
            return encodeAll(encoding, *cancel);
        });
}

void EncodedProjects::finishPreparing() {
    if (!m_preparing.valid()) {
        return;
    }
    m_projects = m_preparing.get();
    m_known = true;
    m_cancelPreparing.reset();
}

QList<EncodedProjects::Run> EncodedProjects::emptyRuns(qsizetype entryCount) {
    QList<Run> runs;
    runs.reserve((entryCount + runLength - 1) / runLength);
    for (qsizetype first = 0; first < entryCount; first += runLength) {
        runs.append(Run{std::min(runLength, entryCount - first), {}, false});
    }
    return runs;
}

QList<EncodedProjects::Pieces> EncodedProjects::encodeAll(const QList<Project>& projects,
                                                          const std::atomic_bool& cancel) {
    QList<Pieces> all;
    all.reserve(projects.size());
    for (qsizetype p = 0; p < projects.size(); ++p) {
        const Project& project = projects.at(p);
        Pieces pieces;
        pieces.runs = emptyRuns(project.entries.size());
        // What fails to encode stays empty, for encode() to report.
        encodeHead(pieces, project, p, nullptr);
        qsizetype first = 0;
        for (Run& run : pieces.runs) {
            if (cancel) {
                return {};
            }
            encodeRun(run, project, first, first == 0, p, nullptr);
            first += run.count;
        }
        all.append(std::move(pieces));
    }
    return all;
}

bool EncodedProjects::encodeHead(Pieces& pieces, const Project& project, qsizetype projectIndex,
                                 QString* error) {
    Json::Encoder encoder(true);
    encoder.resumeInside({{false, projectIndex}});
    writeProjectHead(encoder, project);
    if (!encoder.ok()) {
        if (error) {
            *error = encoder.error();
        }
        return false;
    }
    pieces.head = encoder.takeBytes();
    pieces.encodedFirst = projectIndex == 0;
    return true;
}

bool EncodedProjects::encodeRun(Run& run, const Project& project, qsizetype first, bool isFirst,
                                qsizetype projectIndex, QString* error) {
    Json::Encoder encoder(true);
    encoder.reserve(run.count * 320); // about the size of a pretty-printed entry
    encoder.resumeInside({{false, projectIndex + 1}, {true, membersBefore}, {false, first}});
    for (qsizetype i = first; i < first + run.count; ++i) {
        writeTimeEntry(encoder, project.entries.at(i));
        if (!encoder.ok()) {
            if (error) {
                *error = encoder.error();
            }
            return false;
        }
    }
    run.bytes = encoder.takeBytes();
    run.encodedFirst = isFirst;
    return true;
}

void EncodedProjects::everythingChanged() {
    if (m_cancelPreparing) {
        *m_cancelPreparing = true;
    }
    m_preparing = {};
    m_cancelPreparing.reset();
    m_projects.clear();
    m_known = false;
}

void EncodedProjects::projectAppended() {
    finishPreparing();
    if (m_known) {
        m_projects.append(Pieces{});
    }
}

void EncodedProjects::projectChanged(qsizetype project) {
    Pieces* pieces = piecesOf(project);
    if (!pieces) {
        return everythingChanged();
    }
    pieces->head.clear();
}

void EncodedProjects::projectRemoved(qsizetype project) {
    if (!piecesOf(project)) {
        return everythingChanged();
    }
    m_projects.removeAt(project);
}

void EncodedProjects::entriesCleared(qsizetype project) {
    Pieces* pieces = piecesOf(project);
    if (!pieces) {
        return everythingChanged();
    }
    pieces->runs.clear();
}

void EncodedProjects::entryAppended(qsizetype project) {
    Pieces* pieces = piecesOf(project);
    if (!pieces) {
        return everythingChanged();
    }
    QList<Run>& runs = pieces->runs;
    if (runs.isEmpty() || runs.last().count >= runLength) {
        runs.append(Run{1, {}, false});
    } else {
        Run& last = runs.last();
        ++last.count;
        last.bytes.clear();
    }
}

EncodedProjects::Pieces* EncodedProjects::piecesOf(qsizetype project) {
    finishPreparing();
    if (!m_known || project < 0 || project >= m_projects.size()) {
        return nullptr;
    }
    return &m_projects[project];
}

EncodedProjects::Run* EncodedProjects::runOf(qsizetype project, qsizetype entry,
                                             qsizetype* indexOfRun) {
    Pieces* pieces = piecesOf(project);
    if (!pieces || entry < 0) {
        return nullptr;
    }
    QList<Run>& runs = pieces->runs;
    qsizetype first = 0;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        if (entry < first + runs.at(r).count) {
            if (indexOfRun) {
                *indexOfRun = r;
            }
            return &runs[r];
        }
        first += runs.at(r).count;
    }
    return nullptr;
}

void EncodedProjects::entryChanged(qsizetype project, qsizetype entry) {
    Run* run = runOf(project, entry);
    if (!run) {
        return everythingChanged();
    }
    run->bytes.clear();
}

void EncodedProjects::entryRemoved(qsizetype project, qsizetype entry) {
    qsizetype index = 0;
    Run* run = runOf(project, entry, &index);
    if (!run) {
        return everythingChanged();
    }
    if (--run->count == 0) {
        m_projects[project].runs.removeAt(index); // the next run, if any, becomes the first
    } else {
        run->bytes.clear();
    }
}

bool EncodedProjects::fits(const QList<Project>& projects) const {
    if (!m_known || m_projects.size() != projects.size()) {
        return false;
    }
    for (qsizetype p = 0; p < projects.size(); ++p) {
        qsizetype count = 0;
        for (const Run& run : m_projects.at(p).runs) {
            count += run.count;
        }
        if (count != projects.at(p).entries.size()) {
            return false;
        }
    }
    return true;
}

std::optional<QList<QByteArray>> EncodedProjects::encode(const QList<Project>& projects,
                                                         QString* error) {
    finishPreparing();
    // A change the store forgot to tell of would show here as a miscount: then
    // the file is encoded anew rather than written wrong.
    const bool known = fits(projects);
    Q_ASSERT(known || !m_known);
    if (!known) {
        m_projects.clear();
        for (const Project& project : projects) {
            m_projects.append(Pieces{{}, false, emptyRuns(project.entries.size())});
        }
        m_known = true;
    }

    QList<QByteArray> file;
    qsizetype pieceCount = 2;
    for (const Pieces& pieces : m_projects) {
        pieceCount += 2 + pieces.runs.size();
    }
    file.reserve(pieceCount);
    file.append(documentStart());
    bool ok = true;
    for (qsizetype p = 0; p < projects.size(); ++p) {
        const Project& project = projects.at(p);
        Pieces& pieces = m_projects[p];
        if (pieces.head.isEmpty() || pieces.encodedFirst != (p == 0)) {
            pieces.head.clear();
            ok = encodeHead(pieces, project, p, ok ? error : nullptr) && ok;
        }
        file.append(pieces.head);
        qsizetype first = 0;
        for (Run& run : pieces.runs) {
            if (run.bytes.isEmpty() || run.encodedFirst != (first == 0)) {
                run.bytes.clear();
                ok = encodeRun(run, project, first, first == 0, p, ok ? error : nullptr) && ok;
            }
            file.append(run.bytes);
            first += run.count;
        }
        file.append(projectTail(!project.entries.isEmpty()));
    }
    file.append(documentEnd(!projects.isEmpty()));
    if (!ok) {
        return std::nullopt;
    }
    return file;
}
