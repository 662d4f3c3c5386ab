#include "store/JsonLists.h"
#include "store/RecordsJson.h"
#include "store/SavedNote.h"

namespace {

SavedNote decodeNote(Json::ObjectReader& object) {
    SavedNote note;
    note.id = object.uuid("id");
    note.name = object.string("name");
    note.content = object.string("content");
    return note;
}

void encodeNote(Json::Encoder& encoder, const SavedNote& note) {
    encoder.startObject();
    encoder.key("id");
    encoder.uuid(note.id);
    encoder.key("name");
    encoder.string(note.name);
    encoder.key("content");
    encoder.string(note.content);
    encoder.endObject();
}

} // namespace

std::optional<QList<SavedNote>> decodeSavedNotes(const QByteArray& json, QString* error) {
    return JsonLists::decode<SavedNote>(json, error, decodeNote);
}

void writeSavedNotes(Json::Encoder& encoder, const QList<SavedNote>& notes) {
    JsonLists::write(encoder, notes, encodeNote);
}

std::optional<QByteArray> encodeSavedNotes(const QList<SavedNote>& notes, QString* error) {
    Json::Encoder encoder(true);
    writeSavedNotes(encoder, notes);
    return JsonLists::finish(encoder, error);
}
