#include "store/JsonLists.h"
#include "store/Models.h"
#include "store/RecordsJson.h"

namespace {

TimeEntry decodeEntry(Json::ObjectReader& object) {
    TimeEntry entry;
    entry.id = object.uuid("id");
    entry.taskName = object.string("taskName");
    entry.startTime = object.date("startTime");
    entry.endTime = object.optionalDate("endTime");
    entry.projectId = object.optionalUuid("projectId");
    entry.note = object.optionalString("note");
    entry.hourlyRate = object.optionalNumber("hourlyRate");
    entry.isInvoiced = object.boolean("isInvoiced");
    return entry;
}

Project decodeProject(Json::ObjectReader& object) {
    Project project;
    project.id = object.uuid("id");
    project.name = object.string("name");
    project.hourlyRate = object.optionalNumber("hourlyRate");
    const auto entries = object.member("entries");
    if (!entries) {
        return project;
    }
    simdjson::dom::array array;
    if (entries->get_array().get(array) == simdjson::SUCCESS) {
        project.entries.reserve(qsizetype(array.size()));
    }
    Json::Reader& reader = object.reader();
    const Json::Path entriesPath = object.pathOf("entries");
    reader.forEach(*entries, entriesPath, [&](Json::Element element, const Json::Path& path) {
        Json::ObjectReader entryObject(reader, element, path);
        TimeEntry entry = decodeEntry(entryObject);
        if (entryObject.ok()) {
            project.entries.append(std::move(entry));
        }
    });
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

std::optional<QList<Project>> decodeProjects(const QByteArray& json, QString* error) {
    return JsonLists::decode<Project>(json, error, decodeProject);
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
