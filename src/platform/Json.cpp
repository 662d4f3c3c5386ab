#include "platform/Json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Json {

namespace {

const char hexDigits[] = "0123456789ABCDEF";

// The two hexadecimal digits of every byte.
constexpr auto hexPairs = [] {
    std::array<std::array<char, 2>, 256> table{};
    for (size_t byte = 0; byte < 256; ++byte) {
        table[byte] = {hexDigits[byte >> 4], hexDigits[byte & 0xF]};
    }
    return table;
}();

// The low `bytes` bytes of `value` as hexadecimal digits, the highest first.
template <int bytes> void writeHexBytes(uint64_t value, char* out) {
#pragma GCC unroll 8
    for (int i = 0; i < bytes; ++i) {
        std::memcpy(out + 2 * i, hexPairs[(value >> (8 * (bytes - 1 - i))) & 0xFF].data(), 2);
    }
}

QString typeName(simdjson::dom::element_type type) {
    switch (type) {
    case simdjson::dom::element_type::ARRAY:
        return QStringLiteral("an array");
    case simdjson::dom::element_type::OBJECT:
        return QStringLiteral("an object");
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE:
        return QStringLiteral("a number");
    case simdjson::dom::element_type::STRING:
        return QStringLiteral("a string");
    case simdjson::dom::element_type::BOOL:
        return QStringLiteral("a Boolean");
    case simdjson::dom::element_type::NULL_VALUE:
        return QStringLiteral("null");
    }
    return QStringLiteral("a value");
}

uint64_t keyPrefix(std::string_view key) {
    uint64_t prefix = 0;
    std::memcpy(&prefix, key.data(), std::min(key.size(), sizeof prefix));
    return prefix;
}

bool isNumber(simdjson::dom::element_type type) {
    return type == simdjson::dom::element_type::INT64 ||
           type == simdjson::dom::element_type::UINT64 ||
           type == simdjson::dom::element_type::DOUBLE;
}

} // namespace

void writeUuidChars(const QUuid& id, char* out) {
    uint64_t last = 0; // the 8 bytes of the last two groups
    for (const uchar byte : id.data4) {
        last = last << 8 | byte;
    }
    writeHexBytes<4>(id.data1, out);
    out[8] = '-';
    writeHexBytes<2>(id.data2, out + 9);
    out[13] = '-';
    writeHexBytes<2>(id.data3, out + 14);
    out[18] = '-';
    writeHexBytes<2>(last >> 48, out + 19);
    out[23] = '-';
    writeHexBytes<6>(last, out + 24);
}

QString uuidText(const QUuid& id) {
    char out[36];
    writeUuidChars(id, out);
    return QString::fromLatin1(out, 36);
}

namespace {

// Hexadecimal digit values; 0x80 marks a character that is none.
constexpr auto hexTable = [] {
    std::array<unsigned char, 256> table{};
    for (auto& value : table) {
        value = 0x80;
    }
    for (int c = '0'; c <= '9'; ++c) {
        table[size_t(c)] = (unsigned char)(c - '0');
    }
    for (int c = 'A'; c <= 'F'; ++c) {
        table[size_t(c)] = (unsigned char)(c - 'A' + 10);
        table[size_t(c - 'A' + 'a')] = (unsigned char)(c - 'A' + 10);
    }
    return table;
}();

// The value of `count` digits at `text`; their table entries are gathered in
// `seen`, so that one test at the end finds any that is no digit.
template <int count> uint64_t hexValue(const char* text, unsigned& seen) {
    uint64_t value = 0;
#pragma GCC unroll 16
    for (int i = 0; i < count; ++i) {
        const unsigned digit = hexTable[(unsigned char)text[i]];
        seen |= digit;
        value |= uint64_t(digit) << (4 * (count - 1 - i));
    }
    return value;
}

} // namespace

std::optional<QUuid> parseUuid(std::string_view text) {
    // 8-4-4-4-12 digits: the first three groups make the high 64 bits.
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
        text[23] != '-') {
        return std::nullopt;
    }
    const char* p = text.data();
    unsigned seen = 0;
    const uint64_t high =
        hexValue<8>(p, seen) << 32 | hexValue<4>(p + 9, seen) << 16 | hexValue<4>(p + 14, seen);
    const uint64_t low = hexValue<4>(p + 19, seen) << 48 | hexValue<12>(p + 24, seen);
    if (seen & 0x80) {
        return std::nullopt;
    }
    return QUuid(uint(high >> 32), ushort(high >> 16), ushort(high), uchar(low >> 56),
                 uchar(low >> 48), uchar(low >> 40), uchar(low >> 32), uchar(low >> 24),
                 uchar(low >> 16), uchar(low >> 8), uchar(low));
}

QString Path::text() const {
    // A place over a thousand levels deep would make a line of kilobytes: the
    // outermost levels say where the trouble starts.
    constexpr int shownLevels = 8;
    const int skipped = depth() - shownLevels;
    const Path* outer = this;
    for (int i = 0; i < skipped; ++i) {
        outer = outer->parent;
    }
    QString out = skipped > 0 ? QStringLiteral("…") : QString();
    for (const Path* p = outer; p; p = p->parent) {
        if (p->key) {
            out.prepend(QStringLiteral(".") + QString::fromLatin1(p->key));
        } else if (p->index >= 0) {
            out.prepend(QStringLiteral("[%1]").arg(p->index));
        }
    }
    return out.isEmpty() ? QStringLiteral("the top level") : out.mid(out.startsWith(u'.') ? 1 : 0);
}

int Path::depth() const {
    int levels = 0;
    for (const Path* p = parent; p; p = p->parent) {
        ++levels;
    }
    return levels;
}

bool Document::parse(const QByteArray& bytes, QString* error) {
    const qsizetype skip = byteOrderMarkLength(bytes);
    const char* data = bytes.constData() + skip;
    const size_t size = size_t(bytes.size() - skip);
    // The spare capacity behind the content is the same with or without the mark.
    const bool padded = bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    const simdjson::error_code code = m_parser.parse(data, size, !padded).get(m_root);
    if (code != simdjson::SUCCESS) {
        if (error) {
            *error = QStringLiteral("The data is not valid JSON (%1).")
                         .arg(QString::fromUtf8(simdjson::error_message(code)));
        }
        return false;
    }
    return true;
}

void Reader::fail(const Path& path, const QString& what) {
    if (m_failed) {
        return;
    }
    m_failed = true;
    m_error = QStringLiteral("The data couldn't be read: %1 at %2.").arg(what, path.text());
}

ObjectReader::ObjectReader(Reader& reader, Element value, const Path& path)
    : m_reader(reader)
    , m_path(path) {
    if (value.get_object().get(m_object) == simdjson::SUCCESS) {
        m_isObject = true;
        m_allFieldsListed = true;
        for (const simdjson::dom::key_value_pair field : m_object) {
            if (m_fieldCount == maximumListedFields) {
                m_allFieldsListed = false;
                break;
            }
            m_fields[m_fieldCount++] =
                Field{field.key.data(), field.key.size(), keyPrefix(field.key), field.value};
        }
    } else {
        m_reader.fail(
            path, QStringLiteral("expected an object but found %1").arg(typeName(value.type())));
    }
}

std::optional<Element> ObjectReader::find(std::string_view key) const {
    if (m_allFieldsListed) {
        // The first member of that name, as at_key would find it.
        const uint64_t prefix = keyPrefix(key);
        for (int i = 0; i < m_fieldCount; ++i) {
            const Field& field = m_fields[i];
            if (field.size == key.size() && field.prefix == prefix &&
                (field.size <= 8 ||
                 std::memcmp(field.key + 8, key.data() + 8, field.size - 8) == 0)) {
                return field.value;
            }
        }
        return std::nullopt;
    }
    Element value;
    if (m_object.at_key(key).get(value) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return value;
}

std::optional<Element> ObjectReader::lookup(const char* key, bool required) {
    if (!ok()) {
        return std::nullopt;
    }
    const std::optional<Element> found = find(key);
    if (!found) {
        if (required) {
            m_reader.fail(
                m_path, QStringLiteral("the key \"%1\" is missing").arg(QString::fromLatin1(key)));
        }
        return std::nullopt;
    }
    if (!required && found->is_null()) {
        return std::nullopt;
    }
    return found;
}

std::optional<Element> ObjectReader::member(const char* key) {
    return lookup(key, true);
}

void ObjectReader::failType(const char* key, const char* expected, Element value) {
    m_reader.fail(pathOf(key), QStringLiteral("expected %1 but found %2")
                                   .arg(QString::fromLatin1(expected), typeName(value.type())));
}

std::optional<QString> ObjectReader::readString(const char* key, Element value) {
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) {
        failType(key, "a string", value);
        return std::nullopt;
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::optional<double> ObjectReader::readNumber(const char* key, Element value) {
    if (!isNumber(value.type())) {
        failType(key, "a number", value);
        return std::nullopt;
    }
    double number = 0;
    if (value.get_double().get(number) != simdjson::SUCCESS || !std::isfinite(number)) {
        failType(key, "a number", value);
        return std::nullopt;
    }
    return number;
}

std::optional<QUuid> ObjectReader::readUuid(const char* key, Element value) {
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS) {
        failType(key, "a UUID string", value);
        return std::nullopt;
    }
    auto id = parseUuid(text);
    if (!id) {
        m_reader.fail(pathOf(key),
                      QStringLiteral("\"%1\" is not a valid UUID")
                          .arg(QString::fromUtf8(text.data(), qsizetype(text.size()))));
    }
    return id;
}
QString ObjectReader::string(const char* key) {
    const auto value = lookup(key, true);
    return value ? readString(key, *value).value_or(QString()) : QString();
}

std::optional<QString> ObjectReader::optionalString(const char* key) {
    const auto value = lookup(key, false);
    return value ? readString(key, *value) : std::nullopt;
}

double ObjectReader::number(const char* key) {
    const auto value = lookup(key, true);
    return value ? readNumber(key, *value).value_or(0.0) : 0.0;
}

std::optional<double> ObjectReader::optionalNumber(const char* key) {
    const auto value = lookup(key, false);
    return value ? readNumber(key, *value) : std::nullopt;
}

std::optional<Date> ObjectReader::optionalDate(const char* key) {
    const auto seconds = optionalNumber(key);
    return seconds ? std::optional<Date>(Date(*seconds)) : std::nullopt;
}

bool ObjectReader::boolean(const char* key) {
    const auto value = lookup(key, true);
    if (!value) {
        return false;
    }
    bool flag = false;
    if (value->get_bool().get(flag) != simdjson::SUCCESS) {
        failType(key, "a Boolean", *value);
        return false;
    }
    return flag;
}

QUuid ObjectReader::uuid(const char* key) {
    const auto value = lookup(key, true);
    return value ? readUuid(key, *value).value_or(QUuid()) : QUuid();
}

std::optional<QUuid> ObjectReader::optionalUuid(const char* key) {
    const auto value = lookup(key, false);
    return value ? readUuid(key, *value) : std::nullopt;
}

std::optional<QByteArray> ObjectReader::optionalBase64(const char* key) {
    const auto value = lookup(key, false);
    if (!value) {
        return std::nullopt;
    }
    std::string_view text;
    if (value->get_string().get(text) != simdjson::SUCCESS) {
        failType(key, "a Base64 string", *value);
        return std::nullopt;
    }
    auto decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        m_reader.fail(pathOf(key), QStringLiteral("the text is not valid Base64"));
        return std::nullopt;
    }
    return std::move(decoded.decoded);
}

} // namespace Json
