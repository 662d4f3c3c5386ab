#pragma once

#include "platform/Json.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <cstring>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <unordered_map>

namespace Json {

using StreamValue = simdjson::ondemand::value;

// Reads a document in one pass, front to back (simdjson On Demand). Meant for
// the large collection files: it builds no document tree, so it is about twice
// as fast as Document and touches a fraction of the memory. Members come in
// document order; a decoder collects them as they come and checks afterwards
// that the required ones were there (the first of equal keys counts, as with
// ObjectReader). Every value read is type-checked, values nobody reads are still
// checked to be well-formed, and anything after the top-level value fails the
// document. The first failure is kept with its place.
class StreamReader {
public:
    // `bytes` must stay unchanged while reading; bytes without simdjson's spare
    // capacity are copied once.
    explicit StreamReader(const QByteArray& bytes);
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    bool failed() const { return m_failed; }
    QString error() const { return m_error; }
    void fail(const Path& path, const QString& what);
    void failMissing(const Path& path, const char* key);

    // read(StreamValue, const Path&) for each element of the top-level array;
    // then the document must end.
    template <class F> bool forEachTopLevelElement(F&& read);
    // read(StreamValue, const Path&) for each element.
    template <class F> bool forEachElement(StreamValue value, const Path& path, F&& read);
    // read(std::string_view key, StreamValue, const Path& objectPath) for each
    // member; the key is valid until the next member. The reader names the
    // member's path itself (Path{&objectPath, "key"}), with its own key text.
    template <class F> bool forEachMember(StreamValue value, const Path& path, F&& read);

    // A text read again is the same QString as its first reading: a year of
    // entries holds a few dozen task names, each converted and kept once.
    std::optional<QString> string(StreamValue value, const Path& path);
    std::optional<double> number(StreamValue value, const Path& path);
    std::optional<bool> boolean(StreamValue value, const Path& path);
    std::optional<QUuid> uuid(StreamValue value, const Path& path);
    // True, and the value consumed, when it is null; false otherwise.
    bool isNull(StreamValue value, const Path& path);
    // Reads past a value nobody needs, checking that it is well-formed; a value
    // nested deeper than maximumDepth fails.
    void skip(StreamValue value, const Path& path);

private:
    void skip(StreamValue value, const Path& path, int depth);
    bool check(simdjson::error_code code, const Path& path) {
        return code == simdjson::SUCCESS || report(code, path);
    }
    bool report(simdjson::error_code code, const Path& path);
    bool expect(StreamValue value, simdjson::ondemand::json_type type, const char* what,
                const Path& path);
    void failRead(simdjson::error_code code, StreamValue value, simdjson::ondemand::json_type type,
                  const char* what, const Path& path);
    // The length of a raw string up to its closing quote, or nullopt when it
    // holds an escape (and so must be unescaped to be compared).
    static std::optional<size_t> plainStringLength(const char* raw);
    bool unescapedKey(simdjson::ondemand::field& field, const Path& path, std::string_view& key);

    // Texts read so far, by their bytes in the parser's buffer (which lives as
    // long as the reader); short ones only, and not without end.
    static constexpr size_t sharedTextLength = 256;
    static constexpr size_t sharedTextCount = 4096;
    std::unordered_map<std::string_view, QString> m_texts;

    simdjson::padded_string m_copy;
    simdjson::ondemand::parser m_parser;
    simdjson::ondemand::document m_document;
    bool m_failed = false;
    QString m_error;
};

inline std::optional<size_t> StreamReader::plainStringLength(const char* raw) {
    // Eight bytes at a time (the input is padded, so reading on is safe) until
    // one of them is a quote or a backslash.
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t highs = 0x8080808080808080ull;
    for (size_t i = 0;; i += 8) {
        uint64_t block;
        std::memcpy(&block, raw + i, 8);
        const uint64_t quote = block ^ (ones * '"');
        const uint64_t backslash = block ^ (ones * '\\');
        // The lowest marked byte is exact (the trick may mark bytes above it).
        const uint64_t found =
            (((quote - ones) & ~quote) | ((backslash - ones) & ~backslash)) & highs;
        if (found) {
            const size_t at = i + size_t(__builtin_ctzll(found) >> 3);
            return raw[at] == '"' ? std::optional<size_t>(at) : std::nullopt;
        }
    }
}

template <class F> bool StreamReader::forEachTopLevelElement(F&& read) {
    if (m_failed) {
        return false;
    }
    const Path top;
    simdjson::ondemand::array array;
    if (!check(m_document.get_array().get(array), top)) {
        return false;
    }
    qsizetype index = 0;
    for (auto element : array) {
        StreamValue value;
        const Path itemPath{&top, nullptr, index++};
        if (!check(element.get(value), itemPath)) {
            return false;
        }
        read(value, itemPath);
        if (m_failed) {
            return false;
        }
    }
    // Past the end there is no location; anything else is trailing content.
    const char* location = nullptr;
    if (m_document.current_location().get(location) == simdjson::SUCCESS) {
        fail(top, QStringLiteral("there is more after the top-level value"));
        return false;
    }
    return true;
}

template <class F>
bool StreamReader::forEachElement(StreamValue value, const Path& path, F&& read) {
    simdjson::ondemand::array array;
    if (const auto code = value.get_array().get(array); code != simdjson::SUCCESS) {
        failRead(code, value, simdjson::ondemand::json_type::array, "an array", path);
        return false;
    }
    qsizetype index = 0;
    for (auto element : array) {
        StreamValue item;
        const Path itemPath{&path, nullptr, index++};
        if (!check(element.get(item), itemPath)) {
            return false;
        }
        read(item, itemPath);
        if (m_failed) {
            return false;
        }
    }
    return true;
}

template <class F> bool StreamReader::forEachMember(StreamValue value, const Path& path, F&& read) {
    simdjson::ondemand::object object;
    if (const auto code = value.get_object().get(object); code != simdjson::SUCCESS) {
        failRead(code, value, simdjson::ondemand::json_type::object, "an object", path);
        return false;
    }
    for (auto member : object) {
        simdjson::ondemand::field field;
        if (!check(std::move(member).get(field), path)) {
            return false;
        }
        // Keys are compared where they lie in the input; only a key with an
        // escape is unescaped first.
        const char* raw = field.key().raw();
        std::string_view key;
        if (const std::optional<size_t> length = plainStringLength(raw)) {
            key = std::string_view(raw, *length);
        } else if (!unescapedKey(field, path, key)) {
            return false;
        }
        read(key, field.value(), path);
        if (m_failed) {
            return false;
        }
    }
    return true;
}

} // namespace Json
