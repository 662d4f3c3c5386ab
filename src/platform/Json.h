#pragma once

#include "platform/Date.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

// JSON reading and writing for the stored records. Reading checks every type
// itself (a number is never taken for a Boolean, a text never for a number);
// the first failure is kept with the place it happened and makes the whole
// document unreadable. Writing refuses numbers that are not finite.
namespace Json {

using Element = simdjson::dom::element;

// Canonical upper-case UUID text, without braces.
QString uuidText(const QUuid& id);
// Accepts exactly the 36-character form (either case); nullopt otherwise.
std::optional<QUuid> parseUuid(std::string_view text);

// Where in the document a value sits, built into text only when something fails.
struct Path {
    const Path* parent = nullptr;
    const char* key = nullptr; // member name, or null for an array element
    qsizetype index = -1;
    QString text() const;
};

// Owns the parsed document; reading elements keeps it alive.
class Document {
public:
    // Pads the bytes when they lack simdjson's spare capacity.
    bool parse(const QByteArray& bytes, QString* error);
    Element root() const { return m_root; }

private:
    simdjson::dom::parser m_parser;
    Element m_root;
};

// Collects the first failure of a decode.
class Reader {
public:
    bool failed() const { return m_failed; }
    QString error() const { return m_error; }
    void fail(const Path& path, const QString& what);

    // Calls decode(element, path) for each element; false when `value` is no
    // array or a decode failed.
    template <class F> bool forEach(Element value, const Path& path, F&& decode) {
        simdjson::dom::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS) {
            fail(path, QStringLiteral("expected an array"));
            return false;
        }
        qsizetype index = 0;
        for (Element item : array) {
            const Path itemPath{&path, nullptr, index++};
            decode(item, itemPath);
            if (m_failed) {
                return false;
            }
        }
        return true;
    }

private:
    bool m_failed = false;
    QString m_error;
};

// Typed access to the members of one object. Required members fail when missing
// or of another type; optional ones read as absent when missing or null.
class ObjectReader {
public:
    ObjectReader(Reader& reader, Element value, const Path& path);
    bool ok() const { return m_isObject && !m_reader.failed(); }

    QString string(const char* key);
    std::optional<QString> optionalString(const char* key);
    double number(const char* key);
    std::optional<double> optionalNumber(const char* key);
    bool boolean(const char* key);
    QUuid uuid(const char* key);
    std::optional<QUuid> optionalUuid(const char* key);
    Date date(const char* key) { return Date(number(key)); }
    std::optional<Date> optionalDate(const char* key);
    std::optional<QByteArray> optionalBase64(const char* key);
    // A required member of any type (for arrays to pass on to Reader::forEach).
    std::optional<Element> member(const char* key);

    // The path of a member, for nested reads.
    Path pathOf(const char* key) const { return Path{&m_path, key, -1}; }
    Reader& reader() { return m_reader; }

private:
    std::optional<Element> lookup(const char* key, bool required);
    void failType(const char* key, const char* expected, Element value);
    std::optional<QString> readString(const char* key, Element value);
    std::optional<double> readNumber(const char* key, Element value);
    std::optional<QUuid> readUuid(const char* key, Element value);

    Reader& m_reader;
    simdjson::dom::object m_object;
    Path m_path;
    bool m_isObject = false;
};

// Writes one document, pretty-printed (2-space indent) or compact.
class Encoder {
public:
    explicit Encoder(bool pretty);

    void startObject();
    void endObject();
    void startArray();
    void endArray();
    void key(const char* name);
    void string(const QString& value);
    void uuid(const QUuid& value);
    void number(double value); // marks the document failed when not finite
    void date(Date value) { number(value.secondsSinceReferenceDate); }
    void boolean(bool value);
    void base64(const QByteArray& value);
    void null();

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QByteArray bytes() const;

private:
    template <class F> void write(F&& f) {
        if (m_pretty) {
            f(m_prettyWriter);
        } else {
            f(m_writer);
        }
    }

    bool m_pretty;
    bool m_ok = true;
    QString m_error;
    rapidjson::StringBuffer m_buffer;
    rapidjson::Writer<rapidjson::StringBuffer> m_writer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> m_prettyWriter;
};

} // namespace Json
