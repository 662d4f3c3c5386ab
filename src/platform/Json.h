#pragma once

#include "platform/Date.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <optional>
#include <simdjson.h>
#include <string_view>
#include <vector>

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
// The 36 characters of uuidText, written to `out`.
void writeUuidChars(const QUuid& id, char* out);

// Where in the document a value sits, built into text only when something fails.
struct Path {
    const Path* parent = nullptr;
    const char* key = nullptr; // member name, or null for an array element
    qsizetype index = -1;
    QString text() const;
    // Levels below the top (the top-level value itself is 0).
    int depth() const;
};

// No reader goes deeper than this (simdjson's own limit for a document tree):
// a deeper document is unreadable instead of exhausting the stack.
inline constexpr int maximumDepth = 1024;

// The length of a leading UTF-8 byte-order mark (3), or 0. Editors may write
// one; JSON text has none, so readers start behind it.
inline qsizetype byteOrderMarkLength(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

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
    std::optional<Element> find(std::string_view key) const;
    std::optional<Element> lookup(const char* key, bool required);
    void failType(const char* key, const char* expected, Element value);
    std::optional<QString> readString(const char* key, Element value);
    std::optional<double> readNumber(const char* key, Element value);
    std::optional<QUuid> readUuid(const char* key, Element value);

    // The members are listed once, so that each lookup compares a few keys
    // instead of walking the object again; larger objects fall back to at_key.
    struct Field {
        const char* key;
        size_t size;
        uint64_t prefix; // the first eight bytes of the key, zero-padded
        Element value;
    };
    static constexpr int maximumListedFields = 16;

    Reader& m_reader;
    simdjson::dom::object m_object;
    Path m_path;
    bool m_isObject = false;
    bool m_allFieldsListed = false;
    int m_fieldCount = 0;
    Field m_fields[maximumListedFields];
};

// The encoder's output: one QByteArray grown in place, so the finished
// document is handed over without a copy; or, with a sink, a buffer of about
// one chunk that is handed on whenever it fills. Writers reserve room for a
// whole token first and then fill it through the cursor.
class OutputBuffer {
public:
    // Receives the output in pieces; false stops the output.
    using Sink = std::function<bool(const char* data, qsizetype size)>;
    static constexpr qsizetype chunkBytes = 1024 * 1024;

    void setSink(Sink sink) { m_sink = std::move(sink); }
    bool hasSink() const { return bool(m_sink); }
    // Hands the rest to the sink; false when the sink failed at any point.
    bool flushToSink();
    bool sinkFailed() const { return m_sinkFailed; }

    void reserve(size_t count) {
        if (size_t(m_end - m_cursor) < count) {
            grow(count);
        }
    }
    char* cursor() { return m_cursor; }
    void advanceTo(char* cursor) { m_cursor = cursor; }
    void put(char c) {
        reserve(1);
        *m_cursor++ = c;
    }

    qsizetype size() const { return m_cursor - m_begin; }
    QByteArray copy() const { return QByteArray(m_begin, size()); }
    QByteArray take();

private:
    void grow(size_t count);

    QByteArray m_bytes;
    char* m_begin = nullptr;
    char* m_cursor = nullptr;
    char* m_end = nullptr;
    Sink m_sink;
    bool m_sinkFailed = false;
};

// Writes one document, pretty-printed (2-space indent, "key": value, one member
// or element per line) or compact, in RapidJSON's layout. Numbers are written as
// the shortest text that reads back as the same number.
class Encoder {
public:
    // A container being written: object or array, and how many keys and
    // values (object) or elements (array) it holds so far.
    struct Level {
        bool isObject;
        qsizetype count;
    };

    explicit Encoder(bool pretty);

    // Writes a piece of a larger document: as if the containers `open`
    // (outermost first) had been started and filled that far. Pieces written
    // this way join to exactly the bytes of the document written whole, so a
    // large document can keep the pieces that did not change.
    void resumeInside(std::initializer_list<Level> open);

    // Room for a document of about this many bytes, so a large one is not regrown.
    void reserve(qsizetype bytes) {
        if (!m_out.hasSink()) {
            m_out.reserve(size_t(std::max<qsizetype>(bytes, 0)));
        }
    }
    // Sends the document to `sink` in pieces instead of keeping it whole; call
    // finish() after the last value. The sink's own failure is the sink's to tell.
    void streamTo(OutputBuffer::Sink sink) { m_out.setSink(std::move(sink)); }
    // Hands the rest to the sink; ok() afterwards says whether all went well.
    void finish() { m_out.flushToSink(); }

    void startObject();
    void endObject();
    void startArray();
    void endArray();
    void key(std::string_view name);
    void string(const QString& value);
    void uuid(const QUuid& value);
    void number(double value); // marks the document failed when not finite
    void date(Date value) { number(value.secondsSinceReferenceDate); }
    void boolean(bool value);
    void base64(const QByteArray& value);
    void null();

    bool ok() const { return m_ok && !m_out.sinkFailed(); }
    QString error() const;
    // A copy of the document written so far (without what went to a sink).
    QByteArray bytes() const;
    // The finished document, without a copy; the encoder is spent afterwards.
    QByteArray takeBytes();

private:
    // Separator, line break and indent before a key, value or element.
    void prefix();
    void start(bool isObject, char bracket);
    void end(char bracket);
    void writeIndent(qsizetype depth);
    void writeRaw(const char* text, size_t length);
    void writeQuotedUtf8(const char* text, size_t length);

    bool m_pretty;
    bool m_ok = true;
    QString m_error;
    OutputBuffer m_out;
    std::vector<Level> m_levels; // no copy-on-write: it changes at every value
};

} // namespace Json
