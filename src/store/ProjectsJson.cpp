#include "platform/JsonStream.h"
#include "store/JsonLists.h"
#include "store/Project.h"
#include "store/RecordsJson.h"

namespace {

using Json::Path;
using Json::StreamReader;
using Json::StreamValue;

// Reads one member into `target` unless a member of that name came before (the
// first one counts). Returns whether the key was this one.
template <class T, class Read>
bool readMember(std::string_view key, const char* name, unsigned bit, unsigned& seen, T& target,
                Read&& read) {
    if (key != name) {
        return false;
    }
    if (!(seen & bit)) {
        seen |= bit;
        if (auto value = read()) {
            target = std::move(*value);
        }
    }
    return true;
}

// The same for an optional member: absent or null means none.
template <class T, class Read>
bool readOptionalMember(StreamReader& reader, std::string_view key, const char* name, unsigned bit,
                        unsigned& seen, StreamValue& value, const Path& path,
                        std::optional<T>& target, Read&& read) {
    if (key != name) {
        return false;
    }
    if (!(seen & bit)) {
        seen |= bit;
        if (!reader.isNull(value, path) && !reader.failed()) {
            target = read();
        }
    }
    return true;
}

// Fails the record for the first required member that did not come.
void requireMembers(StreamReader& reader, const Path& path, unsigned seen,
                    std::initializer_list<std::pair<unsigned, const char*>> required) {
    for (const auto& [bit, name] : required) {
        if (!(seen & bit)) {
            reader.failMissing(path, name);
            return;
        }
    }
}

TimeEntry decodeEntry(StreamReader& reader, StreamValue value, const Path& path) {
    enum : unsigned {
        Id = 1,
        TaskName = 2,
        StartTime = 4,
        EndTime = 8,
        ProjectId = 16,
        Note = 32,
        HourlyRate = 64,
        IsInvoiced = 128
    };
    TimeEntry entry;
    unsigned seen = 0;
    reader.forEachMember(
        value, path, [&](std::string_view key, StreamValue member, const Path& objectPath) {
            const auto at = [&](const char* name) { return Path{&objectPath, name, -1}; };
            const bool known =
                readMember(key, "id", Id, seen, entry.id,
                           [&] { return reader.uuid(member, at("id")); }) ||
                readMember(key, "taskName", TaskName, seen, entry.taskName,
                           [&] { return reader.string(member, at("taskName")); }) ||
                readMember(key, "startTime", StartTime, seen, entry.startTime,
                           [&]() -> std::optional<Date> {
                               const auto seconds = reader.number(member, at("startTime"));
                               return seconds ? std::optional<Date>(Date(*seconds)) : std::nullopt;
                           }) ||
                readOptionalMember(
                    reader, key, "endTime", EndTime, seen, member, at("endTime"), entry.endTime,
                    [&]() -> std::optional<Date> {
                        const auto seconds = reader.number(member, at("endTime"));
                        return seconds ? std::optional<Date>(Date(*seconds)) : std::nullopt;
                    }) ||
                readOptionalMember(reader, key, "projectId", ProjectId, seen, member,
                                   at("projectId"), entry.projectId,
                                   [&] { return reader.uuid(member, at("projectId")); }) ||
                readOptionalMember(reader, key, "note", Note, seen, member, at("note"), entry.note,
                                   [&] { return reader.string(member, at("note")); }) ||
                readOptionalMember(reader, key, "hourlyRate", HourlyRate, seen, member,
                                   at("hourlyRate"), entry.hourlyRate,
                                   [&] { return reader.number(member, at("hourlyRate")); }) ||
                readMember(key, "isInvoiced", IsInvoiced, seen, entry.isInvoiced,
                           [&] { return reader.boolean(member, at("isInvoiced")); });
            if (!known) {
                reader.skip(member, objectPath);
            }
        });
    if (!reader.failed()) {
        requireMembers(reader, path, seen,
                       {{Id, "id"},
                        {TaskName, "taskName"},
                        {StartTime, "startTime"},
                        {IsInvoiced, "isInvoiced"}});
    }
    return entry;
}

Project decodeProject(StreamReader& reader, StreamValue value, const Path& path) {
    enum : unsigned { Id = 1, Name = 2, HourlyRate = 4, Entries = 8 };
    Project project;
    unsigned seen = 0;
    reader.forEachMember(
        value, path, [&](std::string_view key, StreamValue member, const Path& objectPath) {
            const auto at = [&](const char* name) { return Path{&objectPath, name, -1}; };
            if (key == "entries") {
                if (!(seen & Entries)) {
                    seen |= Entries;
                    const Path entriesPath = at("entries");
                    reader.forEachElement(
                        member, entriesPath, [&](StreamValue element, const Path& elementPath) {
                            TimeEntry entry = decodeEntry(reader, element, elementPath);
                            if (!reader.failed()) {
                                project.entries.append(std::move(entry));
                            }
                        });
                } else {
                    reader.skip(member, objectPath);
                }
                return;
            }
            const bool known =
                readMember(key, "id", Id, seen, project.id,
                           [&] { return reader.uuid(member, at("id")); }) ||
                readMember(key, "name", Name, seen, project.name,
                           [&] { return reader.string(member, at("name")); }) ||
                readOptionalMember(reader, key, "hourlyRate", HourlyRate, seen, member,
                                   at("hourlyRate"), project.hourlyRate,
                                   [&] { return reader.number(member, at("hourlyRate")); });
            if (!known) {
                reader.skip(member, objectPath);
            }
        });
    if (!reader.failed()) {
        requireMembers(reader, path, seen, {{Id, "id"}, {Name, "name"}, {Entries, "entries"}});
    }
    return project;
}

void encodeEntry(Json::Encoder& encoder, const TimeEntry& entry) {
    encoder.startObject();
    encoder.key("id");
    encoder.uuid(entry.id);
    encoder.key("taskName");
    encoder.string(entry.taskName);
    encoder.key("startTime");
    encoder.date(entry.startTime);
    if (entry.endTime) {
        encoder.key("endTime");
        encoder.date(*entry.endTime);
    }
    if (entry.projectId) {
        encoder.key("projectId");
        encoder.uuid(*entry.projectId);
    }
    if (entry.note) {
        encoder.key("note");
        encoder.string(*entry.note);
    }
    if (entry.hourlyRate) {
        encoder.key("hourlyRate");
        encoder.number(*entry.hourlyRate);
    }
    encoder.key("isInvoiced");
    encoder.boolean(entry.isInvoiced);
    encoder.endObject();
}

void encodeProject(Json::Encoder& encoder, const Project& project) {
    encoder.startObject();
    encoder.key("id");
    encoder.uuid(project.id);
    encoder.key("name");
    encoder.string(project.name);
    if (project.hourlyRate) {
        encoder.key("hourlyRate");
        encoder.number(*project.hourlyRate);
    }
    encoder.key("entries");
    encoder.startArray();
    for (const TimeEntry& entry : project.entries) {
        encodeEntry(encoder, entry);
    }
    encoder.endArray();
    encoder.endObject();
}

} // namespace

// Read in one pass without a document tree: this file grows with every entry
// and is read at every start.
std::optional<QList<Project>> decodeProjects(const QByteArray& json, QString* error) {
    StreamReader reader(json);
    QList<Project> projects;
    reader.forEachTopLevelElement([&](StreamValue element, const Path& path) {
        Project project = decodeProject(reader, element, path);
        if (!reader.failed()) {
            projects.append(std::move(project));
        }
    });
    if (reader.failed()) {
        if (error) {
            *error = reader.error();
        }
        return std::nullopt;
    }
    return projects;
}

void writeProjects(Json::Encoder& encoder, const QList<Project>& projects) {
    JsonLists::write(encoder, projects, encodeProject);
}

std::optional<QByteArray> encodeProjects(const QList<Project>& projects, QString* error) {
    Json::Encoder encoder(true);
    // A pretty-printed entry takes about 300 bytes.
    qsizetype expected = 64;
    for (const Project& project : projects) {
        expected += 256 + project.name.size() * 3 + project.entries.size() * 320;
    }
    encoder.reserve(expected);
    writeProjects(encoder, projects);
    return JsonLists::finish(encoder, error);
}
