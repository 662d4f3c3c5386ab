#pragma once

#include "platform/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The shape every collection file shares: one JSON array of records. A single
// unreadable record makes the whole document unreadable.
namespace JsonLists {

// decodeItem(Json::ObjectReader&) returns the record read from one element.
template <class T, class F>
std::optional<QList<T>> decode(const QByteArray& json, QString* error, F&& decodeItem) {
    Json::Document document;
    if (!document.parse(json, error)) {
        return std::nullopt;
    }
    Json::Reader reader;
    QList<T> items;
    simdjson::dom::array array;
    if (document.root().get_array().get(array) == simdjson::SUCCESS) {
        items.reserve(qsizetype(array.size()));
    }
    const Json::Path top;
    reader.forEach(document.root(), top, [&](Json::Element element, const Json::Path& path) {
        Json::ObjectReader object(reader, element, path);
        T item = decodeItem(object);
        if (object.ok()) {
            items.append(std::move(item));
        }
    });
    if (reader.failed()) {
        if (error) {
            *error = reader.error();
        }
        return std::nullopt;
    }
    return items;
}

// encodeItem(Json::Encoder&, const T&) writes one record as an object.
template <class T, class F>
void write(Json::Encoder& encoder, const QList<T>& items, F&& encodeItem) {
    encoder.startArray();
    for (const T& item : items) {
        encodeItem(encoder, item);
        if (!encoder.ok()) {
            break; // the document is lost anyway
        }
    }
    encoder.endArray();
}

// The document an in-memory encoder holds, or nullopt and its error.
inline std::optional<QByteArray> finish(Json::Encoder& encoder, QString* error) {
    if (!encoder.ok()) {
        if (error) {
            *error = encoder.error();
        }
        return std::nullopt;
    }
    return encoder.takeBytes();
}

} // namespace JsonLists
