#include "platform/JsonStream.h"

#include <cmath>
#include <cstring>

namespace Json {

namespace {

using simdjson::ondemand::json_type;

QString typeName(json_type type) {
    switch (type) {
    case json_type::array:
        return QStringLiteral("an array");
    case json_type::object:
        return QStringLiteral("an object");
    case json_type::number:
        return QStringLiteral("a number");
    case json_type::string:
        return QStringLiteral("a string");
    case json_type::boolean:
        return QStringLiteral("a Boolean");
    case json_type::null:
        return QStringLiteral("null");
    }
    return QStringLiteral("a value");
}

// The length of a raw string up to its closing quote, escapes included.
size_t rawLength(const char* raw) {
    size_t i = 0;
    while (raw[i] != '"') {
        i += raw[i] == '\\' ? 2 : 1;
    }
    return i;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Unescapes a raw string of at most 36 characters into `out` (a character
// outside ASCII becomes '?', which no UUID holds); nullopt when it is longer
// or an escape is malformed. Never reads past the closing quote.
std::optional<size_t> unescapeShort(const char* raw, char* out) {
    size_t n = 0;
    for (size_t i = 0; raw[i] != '"';) {
        if (n == 36) {
            return std::nullopt;
        }
        if (raw[i] != '\\') {
            out[n++] = raw[i++];
            continue;
        }
        const char escape = raw[i + 1];
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            out[n++] = escape;
            i += 2;
            break;
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            out[n++] = ' '; // white space: never part of a UUID
            i += 2;
            break;
        case 'u': {
            int code = 0;
            for (int k = 2; k < 6; ++k) {
                const int digit = hexDigit(raw[i + size_t(k)]);
                if (digit < 0) {
                    return std::nullopt;
                }
                code = code * 16 + digit;
            }
            out[n++] = code < 0x80 ? char(code) : '?';
            i += 6;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return n;
}

} // namespace

StreamReader::StreamReader(const QByteArray& bytes) {
    const qsizetype skip = byteOrderMarkLength(bytes);
    const char* data = bytes.constData() + skip;
    const size_t length = size_t(bytes.size() - skip);
    const size_t capacity = size_t(bytes.capacity() - skip);
    simdjson::padded_string_view view;
    if (capacity - length >= simdjson::SIMDJSON_PADDING) {
        view = simdjson::padded_string_view(data, length, capacity);
    } else {
        m_copy = simdjson::padded_string(data, length);
        view = simdjson::padded_string_view(m_copy);
    }
    const simdjson::error_code code = m_parser.iterate(view).get(m_document);
    if (code != simdjson::SUCCESS) {
        m_failed = true;
        m_error = QStringLiteral("The data is not valid JSON (%1).")
                      .arg(QString::fromUtf8(simdjson::error_message(code)));
    }
}

void StreamReader::fail(const Path& path, const QString& what) {
    if (m_failed) {
        return;
    }
    m_failed = true;
    m_error = QStringLiteral("The data couldn't be read: %1 at %2.").arg(what, path.text());
}

void StreamReader::failMissing(const Path& path, const char* key) {
    fail(path, QStringLiteral("the key \"%1\" is missing").arg(QString::fromLatin1(key)));
}

bool StreamReader::report(simdjson::error_code code, const Path& path) {
    if (!m_failed) {
        m_failed = true;
        m_error = QStringLiteral("The data is not valid JSON (%1) at %2.")
                      .arg(QString::fromUtf8(simdjson::error_message(code)), path.text());
    }
    return false;
}

bool StreamReader::expect(StreamValue value, json_type type, const char* what, const Path& path) {
    json_type found = json_type::null;
    if (!check(value.type().get(found), path)) {
        return false;
    }
    if (found != type) {
        fail(path, QStringLiteral("expected %1 but found %2")
                       .arg(QString::fromLatin1(what), typeName(found)));
        return false;
    }
    return true;
}

void StreamReader::failRead(simdjson::error_code code, StreamValue value, json_type type,
                            const char* what, const Path& path) {
    // A value of another kind, or a malformed one of the right kind.
    if (code == simdjson::INCORRECT_TYPE && expect(value, type, what, path)) {
        fail(path, QStringLiteral("expected %1 but found a malformed value")
                       .arg(QString::fromLatin1(what)));
        return;
    }
    report(code, path);
}

bool StreamReader::unescapedKey(simdjson::ondemand::field& field, const Path& path,
                                std::string_view& key) {
    return check(field.unescaped_key().get(key), path);
}

// The typed reads try the read first and find out what went wrong only when it
// failed: a failed read leaves the value where it was.
std::optional<QString> StreamReader::string(StreamValue value, const Path& path) {
    std::string_view text;
    const simdjson::error_code code = value.get_string().get(text);
    if (code != simdjson::SUCCESS) {
        failRead(code, value, json_type::string, "a string", path);
        return std::nullopt;
    }
    if (text.size() > sharedTextLength) {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    if (const auto known = m_texts.find(text); known != m_texts.end()) {
        return known->second;
    }
    QString converted = QString::fromUtf8(text.data(), qsizetype(text.size()));
    if (m_texts.size() < sharedTextCount) {
        m_texts.emplace(text, converted);
    }
    return converted;
}

std::optional<double> StreamReader::number(StreamValue value, const Path& path) {
    double number = 0;
    const simdjson::error_code code = value.get_double().get(number);
    if (code != simdjson::SUCCESS) {
        failRead(code, value, json_type::number, "a number", path);
        return std::nullopt;
    }
    if (!std::isfinite(number)) {
        fail(path, QStringLiteral("expected a number but found one out of range"));
        return std::nullopt;
    }
    return number;
}

std::optional<bool> StreamReader::boolean(StreamValue value, const Path& path) {
    bool flag = false;
    const simdjson::error_code code = value.get_bool().get(flag);
    if (code != simdjson::SUCCESS) {
        failRead(code, value, json_type::boolean, "a Boolean", path);
        return std::nullopt;
    }
    return flag;
}

std::optional<QUuid> StreamReader::uuid(StreamValue value, const Path& path) {
    simdjson::ondemand::raw_json_string raw;
    const simdjson::error_code code = value.get_raw_json_string().get(raw);
    if (code != simdjson::SUCCESS) {
        failRead(code, value, json_type::string, "a UUID string", path);
        return std::nullopt;
    }
    const char* text = raw.raw();
    // The usual case straight from the input: 36 digits and hyphens (never an
    // escape), then the closing quote.
    std::optional<QUuid> id;
    if (text[36] == '"') {
        id = parseUuid(std::string_view(text, 36));
    }
    if (!id) {
        char unescaped[36];
        if (const std::optional<size_t> length = unescapeShort(text, unescaped)) {
            id = parseUuid(std::string_view(unescaped, *length));
        }
    }
    if (!id) {
        fail(path, QStringLiteral("\"%1\" is not a valid UUID")
                       .arg(QString::fromUtf8(text, qsizetype(rawLength(text)))));
    }
    return id;
}

bool StreamReader::isNull(StreamValue value, const Path& path) {
    bool null = false;
    if (!check(value.is_null().get(null), path)) {
        return false;
    }
    return null;
}

void StreamReader::skip(StreamValue value, const Path& path) {
    // A member's path is its object's, so count the object as well.
    skip(value, path, path.depth() + 1);
}

void StreamReader::skip(StreamValue value, const Path& path, int depth) {
    json_type type = json_type::null;
    if (!check(value.type().get(type), path)) {
        return;
    }
    // Each level costs a few stack frames: a file nested tens of thousands of
    // levels deep would end the process before it could be set aside.
    if ((type == json_type::array || type == json_type::object) && depth >= maximumDepth) {
        fail(path,
             QStringLiteral("the value is nested more than %1 levels deep").arg(maximumDepth));
        return;
    }
    switch (type) {
    case json_type::array:
        forEachElement(value, path, [this, depth](StreamValue item, const Path& itemPath) {
            skip(item, itemPath, depth + 1);
        });
        return;
    case json_type::object:
        forEachMember(value, path,
                      [this, depth](std::string_view, StreamValue member, const Path& objectPath) {
                          skip(member, objectPath, depth + 1);
                      });
        return;
    case json_type::number: {
        double number = 0;
        check(value.get_double().get(number), path);
        return;
    }
    case json_type::string: {
        std::string_view text;
        check(value.get_string().get(text), path);
        return;
    }
    case json_type::boolean: {
        bool flag = false;
        check(value.get_bool().get(flag), path);
        return;
    }
    case json_type::null:
        if (!isNull(value, path)) {
            fail(path, QStringLiteral("expected null"));
        }
        return;
    }
}

} // namespace Json
