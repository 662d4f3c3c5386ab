#include "platform/Json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

// The writing half of the JSON layer: a small emitter of its own, so that a
// large collection is written at memory speed and can go to disk in pieces.
namespace Json {

namespace {

const char hexDigits[] = "0123456789ABCDEF";

// What follows the backslash for the characters JSON requires escaped; 'u'
// means \u00XX. 0 for characters written as they are.
constexpr auto escapes = [] {
    std::array<char, 128> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[size_t(c)] = 'u';
    }
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

constexpr uint64_t ones8 = 0x0101010101010101ull;
constexpr uint64_t highs8 = 0x8080808080808080ull;
constexpr uint64_t ones16 = 0x0001000100010001ull;
constexpr uint64_t highs16 = 0x8000800080008000ull;

// Whether any of eight bytes is a control character, '"' or '\'. The bytes of
// multi-byte UTF-8 sequences need no escaping.
inline bool needsEscape8(uint64_t x) {
    const uint64_t quote = x ^ (ones8 * '"');
    const uint64_t backslash = x ^ (ones8 * '\\');
    const uint64_t control = (x - ones8 * 0x20) & ~x;
    const uint64_t zeroQuote = (quote - ones8) & ~quote;
    const uint64_t zeroBackslash = (backslash - ones8) & ~backslash;
    return ((control | zeroQuote | zeroBackslash) & highs8) != 0;
}

// Whether four UTF-16 code units (little-endian in x) are all ASCII that goes
// out unescaped.
inline bool isPlainAscii4(uint64_t x) {
    if (x & 0xFF80FF80FF80FF80ull) {
        return false;
    }
    const uint64_t quote = x ^ (ones16 * '"');
    const uint64_t backslash = x ^ (ones16 * '\\');
    const uint64_t control = (x - ones16 * 0x20) & ~x;
    const uint64_t zeroQuote = (quote - ones16) & ~quote;
    const uint64_t zeroBackslash = (backslash - ones16) & ~backslash;
    return ((control | zeroQuote | zeroBackslash) & highs16) == 0;
}

// Writes one ASCII character, escaped when needed; returns the new cursor.
inline char* putAscii(char* p, unsigned c) {
    const char escape = escapes[c];
    if (!escape) {
        *p++ = char(c);
    } else if (escape != 'u') {
        *p++ = '\\';
        *p++ = escape;
    } else {
        std::memcpy(p, "\\u00", 4);
        p[4] = hexDigits[c >> 4];
        p[5] = hexDigits[c & 0xF];
        p += 6;
    }
    return p;
}

} // namespace

Encoder::Encoder(bool pretty)
    : m_pretty(pretty) {}

void Encoder::resumeInside(std::initializer_list<Level> open) {
    m_levels.assign(open);
}

void Encoder::writeIndent(qsizetype depth) {
    const size_t count = size_t(depth) * 2;
    m_out.reserve(count + 8);
    char* p = m_out.cursor();
    for (size_t i = 0; i < count; i += 8) {
        std::memcpy(p + i, "        ", 8);
    }
    m_out.advanceTo(p + count);
}

void Encoder::prefix() {
    if (m_levels.empty()) {
        return;
    }
    Level& level = m_levels.back();
    if (m_pretty) {
        if (!level.isObject || level.count % 2 == 0) { // an element, or a key
            if (level.count > 0) {
                m_out.put(',');
            }
            m_out.put('\n');
            writeIndent(qsizetype(m_levels.size()));
        } else { // the value after its key
            writeRaw(": ", 2);
        }
    } else if (level.count > 0) {
        m_out.put(level.isObject && level.count % 2 == 1 ? ':' : ',');
    }
    ++level.count;
}

void Encoder::start(bool isObject, char bracket) {
    prefix();
    m_out.put(bracket);
    m_levels.push_back(Level{isObject, 0});
}

void Encoder::end(char bracket) {
    if (m_levels.empty()) {
        return;
    }
    const bool empty = m_levels.back().count == 0;
    m_levels.pop_back();
    if (m_pretty && !empty) {
        m_out.put('\n');
        writeIndent(qsizetype(m_levels.size()));
    }
    m_out.put(bracket);
}

void Encoder::startObject() {
    start(true, '{');
}

void Encoder::endObject() {
    end('}');
}

void Encoder::startArray() {
    start(false, '[');
}

void Encoder::endArray() {
    end(']');
}

void Encoder::writeRaw(const char* text, size_t length) {
    m_out.reserve(length);
    char* p = m_out.cursor();
    std::memcpy(p, text, length);
    m_out.advanceTo(p + length);
}

void Encoder::writeQuotedUtf8(const char* text, size_t length) {
    m_out.reserve(2 + 6 * length);
    char* p = m_out.cursor();
    *p++ = '"';
    size_t i = 0;
    // Eight bytes at a time while none of them needs escaping.
    for (; i + 8 <= length; i += 8) {
        uint64_t block;
        std::memcpy(&block, text + i, 8);
        if (needsEscape8(block)) {
            break;
        }
        std::memcpy(p, &block, 8);
        p += 8;
    }
    for (; i < length; ++i) {
        const auto c = (unsigned char)text[i];
        if (c < 0x80) {
            p = putAscii(p, c);
        } else {
            *p++ = char(c); // UTF-8 bytes go out as they are
        }
    }
    *p++ = '"';
    m_out.advanceTo(p);
}

void Encoder::key(std::string_view name) {
    prefix();
    writeQuotedUtf8(name.data(), name.size());
}

void Encoder::string(const QString& value) {
    prefix();
    // UTF-16 straight to escaped UTF-8: at most 6 bytes per code unit.
    const qsizetype length = value.size();
    m_out.reserve(2 + 6 * size_t(length));
    const char16_t* in = reinterpret_cast<const char16_t*>(value.utf16());
    char* p = m_out.cursor();
    *p++ = '"';
    qsizetype i = 0;
    // Four code units at a time while they are plain ASCII.
    for (; i + 4 <= length; i += 4) {
        uint64_t block;
        std::memcpy(&block, in + i, 8);
        if (!isPlainAscii4(block)) {
            break;
        }
        const uint64_t pairs = (block | (block >> 8)) & 0x0000FFFF0000FFFFull;
        const auto bytes = uint32_t(pairs | (pairs >> 16));
        std::memcpy(p, &bytes, 4);
        p += 4;
    }
    for (; i < length; ++i) {
        const unsigned c = in[i];
        if (c < 0x80) {
            p = putAscii(p, c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && in[i + 1] >= 0xDC00 &&
                   in[i + 1] < 0xE000) {
            const unsigned code = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
            *p++ = char(0xF0 | (code >> 18));
            *p++ = char(0x80 | ((code >> 12) & 0x3F));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
            *p++ = char(0x80 | (code & 0x3F));
        } else {
            // A lone surrogate has no UTF-8 form: the replacement character.
            const unsigned code = (c >= 0xD800 && c < 0xE000) ? 0xFFFD : c;
            *p++ = char(0xE0 | (code >> 12));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
            *p++ = char(0x80 | (code & 0x3F));
        }
    }
    *p++ = '"';
    m_out.advanceTo(p);
}

void Encoder::uuid(const QUuid& value) {
    prefix();
    m_out.reserve(38);
    char* p = m_out.cursor();
    *p = '"';
    writeUuidChars(value, p + 1);
    p[37] = '"';
    m_out.advanceTo(p + 38);
}

void Encoder::number(double value) {
    prefix();
    if (!std::isfinite(value)) {
        if (m_ok) {
            m_ok = false;
            m_error = QStringLiteral("Unable to encode %1 directly in JSON.").arg(value);
        }
        writeRaw("null", 4); // keeps the document's structure
        return;
    }
    char text[32];
    char* end;
    // Whole numbers are written without a fraction, like the platform's encoder;
    // others as the shortest text that reads back as the same number.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15) {
        end = std::to_chars(text, text + sizeof text, int64_t(value)).ptr;
    } else {
        end = std::to_chars(text, text + sizeof text, value).ptr;
    }
    writeRaw(text, size_t(end - text));
}

void Encoder::boolean(bool value) {
    prefix();
    if (value) {
        writeRaw("true", 4);
    } else {
        writeRaw("false", 5);
    }
}

void Encoder::base64(const QByteArray& value) {
    prefix();
    const QByteArray text = value.toBase64();
    m_out.reserve(size_t(text.size()) + 2);
    m_out.put('"');
    writeRaw(text.constData(), size_t(text.size()));
    m_out.put('"');
}

void Encoder::null() {
    prefix();
    writeRaw("null", 4);
}

QString Encoder::error() const {
    if (m_error.isEmpty() && m_out.sinkFailed()) {
        return QStringLiteral("The output could not be written.");
    }
    return m_error;
}

QByteArray Encoder::bytes() const {
    return m_out.copy();
}

QByteArray Encoder::takeBytes() {
    return m_out.take();
}

bool OutputBuffer::flushToSink() {
    if (!m_sink) {
        return true;
    }
    if (size() > 0 && !m_sinkFailed && !m_sink(m_begin, size())) {
        m_sinkFailed = true;
    }
    // After a failure the rest is dropped: the document is lost anyway.
    m_cursor = m_begin;
    return !m_sinkFailed;
}

void OutputBuffer::grow(size_t count) {
    if (m_sink) {
        flushToSink();
        if (size_t(m_end - m_cursor) >= count) {
            return;
        }
        count = std::max(count, size_t(chunkBytes));
    }
    const qsizetype used = size();
    const qsizetype capacity =
        std::max({qsizetype(4096), 2 * qsizetype(m_bytes.size()), used + qsizetype(count)});
    // Growing keeps the content; a large block is moved by the allocator
    // without copying.
    m_bytes.resize(capacity);
    m_begin = m_bytes.data();
    m_cursor = m_begin + used;
    m_end = m_begin + capacity;
}

QByteArray OutputBuffer::take() {
    m_bytes.truncate(size());
    m_begin = m_cursor = m_end = nullptr;
    return std::move(m_bytes);
}

} // namespace Json
