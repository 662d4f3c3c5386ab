#include "platform/JsonStream.h"
#include "store/JsonLists.h"
#include "store/Project.h"
#include "store/RecordsJson.h"

namespace {

using Json::Path;
using Json::StreamReader;
using Json::StreamValue;

// A member of a record: its bit among the members that came, and its key.
// Bit 0 is a key the record does not know.
struct Member {
    unsigned bit = 0;
    const char* key = nullptr;
};

enum EntryMember : unsigned {
    Id = 1,
    TaskName = 2,
    StartTime = 4,
    EndTime = 8,
    ProjectId = 16,
    Note = 32,
    HourlyRate = 64,
    IsInvoiced = 128
};

// Looked up by length first: every entry has eight members, and a year has
// tens of thousands of entries.
Member entryMember(std::string_view key) {
    switch (key.size()) {
    case 2:
        return key == "id" ? Member{Id, "id"} : Member{};
    case 4:
        return key == "note" ? Member{Note, "note"} : Member{};
    case 7:
        return key == "endTime" ? Member{EndTime, "endTime"} : Member{};
    case 8:
        return key == "taskName" ? Member{TaskName, "taskName"} : Member{};
    case 9:
        return key == "startTime"   ? Member{StartTime, "startTime"}
               : key == "projectId" ? Member{ProjectId, "projectId"}
                                    : Member{};
    case 10:
        return key == "isInvoiced"   ? Member{IsInvoiced, "isInvoiced"}
               : key == "hourlyRate" ? Member{HourlyRate, "hourlyRate"}
                                     : Member{};
    }
    return {};
}

enum ProjectMember : unsigned { ProjectIdMember = 1, Name = 2, ProjectRate = 4, Entries = 8 };

Member projectMember(std::string_view key) {
    return key == "id"           ? Member{ProjectIdMember, "id"}
           : key == "name"       ? Member{Name, "name"}
           : key == "hourlyRate" ? Member{ProjectRate, "hourlyRate"}
           : key == "entries"    ? Member{Entries, "entries"}
                                 : Member{};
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

// Absent or null: no value.
template <class Read>
auto readOptional(StreamReader& reader, StreamValue value, const Path& path, Read&& read)
    -> decltype(read()) {
    if (reader.isNull(value, path) || reader.failed()) {
        return std::nullopt;
    }
    return read();
}

std::optional<Date> dateOf(std::optional<double> seconds) {
    return seconds ? std::optional<Date>(Date(*seconds)) : std::nullopt;
}

template <class T> void assign(T& target, std::optional<T>&& value) {
    if (value) {
        target = std::move(*value);
    }
}

TimeEntry decodeEntry(StreamReader& reader, StreamValue value, const Path& path) {
    TimeEntry entry;
    unsigned seen = 0;
    reader.forEachMember(
        value, path, [&](std::string_view key, StreamValue member, const Path& objectPath) {
            const Member known = entryMember(key);
            // Unknown keys are passed over; of equal keys the first counts.
            if (!known.bit || (seen & known.bit)) {
                reader.skip(member, objectPath);
                return;
            }
            seen |= known.bit;
            const Path at{&objectPath, known.key, -1};
            switch (known.bit) {
            case Id:
                assign(entry.id, reader.uuid(member, at));
                break;
            case TaskName:
                assign(entry.taskName, reader.string(member, at));
                break;
            case StartTime:
                assign(entry.startTime, dateOf(reader.number(member, at)));
                break;
            case EndTime:
                entry.endTime = readOptional(reader, member, at,
                                             [&] { return dateOf(reader.number(member, at)); });
                break;
            case ProjectId:
                entry.projectId =
                    readOptional(reader, member, at, [&] { return reader.uuid(member, at); });
                break;
            case Note:
                entry.note =
                    readOptional(reader, member, at, [&] { return reader.string(member, at); });
                break;
            case HourlyRate:
                entry.hourlyRate =
                    readOptional(reader, member, at, [&] { return reader.number(member, at); });
                break;
            case IsInvoiced:
                assign(entry.isInvoiced, reader.boolean(member, at));
                break;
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
    Project project;
    unsigned seen = 0;
    reader.forEachMember(
        value, path, [&](std::string_view key, StreamValue member, const Path& objectPath) {
            const Member known = projectMember(key);
            if (!known.bit || (seen & known.bit)) {
                reader.skip(member, objectPath);
                return;
            }
            seen |= known.bit;
            const Path at{&objectPath, known.key, -1};
            switch (known.bit) {
            case ProjectIdMember:
                assign(project.id, reader.uuid(member, at));
                break;
            case Name:
                assign(project.name, reader.string(member, at));
                break;
            case ProjectRate:
                project.hourlyRate =
                    readOptional(reader, member, at, [&] { return reader.number(member, at); });
                break;
            case Entries:
                reader.forEachElement(
                    member, at, [&](StreamValue element, const Path& elementPath) {
                        TimeEntry entry = decodeEntry(reader, element, elementPath);
                        if (!reader.failed()) {
                            project.entries.append(std::move(entry));
                        }
                    });
                break;
            }
        });
    if (!reader.failed()) {
        requireMembers(reader, path, seen,
                       {{ProjectIdMember, "id"}, {Name, "name"}, {Entries, "entries"}});
    }
    return project;
}

void encodeProject(Json::Encoder& encoder, const Project& project) {
    writeProjectHead(encoder, project);
    for (const TimeEntry& entry : project.entries) {
        writeTimeEntry(encoder, entry);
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

void writeTimeEntry(Json::Encoder& encoder, const TimeEntry& entry) {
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

void writeProjectHead(Json::Encoder& encoder, const Project& project) {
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
