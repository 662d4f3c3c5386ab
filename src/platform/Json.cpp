#include "platform/Json.h"

#include <cmath>
#include <cstring>

namespace Json {

namespace {

const char hexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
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

bool isNumber(simdjson::dom::element_type type) {
    return type == simdjson::dom::element_type::INT64 ||
           type == simdjson::dom::element_type::UINT64 ||
           type == simdjson::dom::element_type::DOUBLE;
}

} // namespace

QString uuidText(const QUuid& id) {
    const QByteArray raw = id.toRfc4122();
    char out[36];
    int o = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out[o++] = '-';
        }
        const auto byte = static_cast<unsigned char>(raw[i]);
        out[o++] = hexDigits[byte >> 4];
        out[o++] = hexDigits[byte & 0xF];
    }
    return QString::fromLatin1(out, 36);
}

std::optional<QUuid> parseUuid(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    char raw[16];
    int r = 0;
    for (size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        raw[r++] = char((high << 4) | low);
        i += 2;
    }
    return QUuid::fromRfc4122(QByteArrayView(raw, 16));
}

QString Path::text() const {
    QString out;
    for (const Path* p = this; p; p = p->parent) {
        if (p->key) {
            out.prepend(QStringLiteral(".") + QString::fromLatin1(p->key));
        } else if (p->index >= 0) {
            out.prepend(QStringLiteral("[%1]").arg(p->index));
        }
    }
    return out.isEmpty() ? QStringLiteral("the top level") : out.mid(out.startsWith(u'.') ? 1 : 0);
}

bool Document::parse(const QByteArray& bytes, QString* error) {
    simdjson::error_code code;
    const bool padded = bytes.capacity() - bytes.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    if (padded) {
        code = m_parser.parse(bytes.constData(), size_t(bytes.size()), false).get(m_root);
    } else {
        code = m_parser.parse(bytes.constData(), size_t(bytes.size()), true).get(m_root);
    }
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
    : m_reader(reader), m_path(path) {
    if (value.get_object().get(m_object) == simdjson::SUCCESS) {
        m_isObject = true;
    } else {
        m_reader.fail(path, QStringLiteral("expected an object but found %1").arg(typeName(value.type())));
    }
}

std::optional<Element> ObjectReader::lookup(const char* key, bool required) {
    if (!ok()) {
        return std::nullopt;
    }
    Element value;
    if (m_object.at_key(key).get(value) != simdjson::SUCCESS) {
        if (required) {
            m_reader.fail(m_path, QStringLiteral("the key \"%1\" is missing").arg(QString::fromLatin1(key)));
        }
        return std::nullopt;
    }
    if (!required && value.is_null()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Element> ObjectReader::member(const char* key) { return lookup(key, true); }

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
        m_reader.fail(pathOf(key), QStringLiteral("\"%1\" is not a valid UUID")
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
    auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromRawData(text.data(), qsizetype(text.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        m_reader.fail(pathOf(key), QStringLiteral("the text is not valid Base64"));
        return std::nullopt;
    }
    return std::move(decoded.decoded);
}

Encoder::Encoder(bool pretty) : m_pretty(pretty), m_writer(m_buffer), m_prettyWriter(m_buffer) {
    m_prettyWriter.SetIndent(' ', 2);
}

void Encoder::startObject() {
    write([](auto& w) { w.StartObject(); });
}

void Encoder::endObject() {
    write([](auto& w) { w.EndObject(); });
}

void Encoder::startArray() {
    write([](auto& w) { w.StartArray(); });
}

void Encoder::endArray() {
    write([](auto& w) { w.EndArray(); });
}

void Encoder::key(const char* name) {
    write([name](auto& w) { w.Key(name, rapidjson::SizeType(std::strlen(name))); });
}

void Encoder::string(const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    write([&utf8](auto& w) { w.String(utf8.constData(), rapidjson::SizeType(utf8.size()), true); });
}

void Encoder::uuid(const QUuid& value) {
    const QByteArray text = uuidText(value).toLatin1();
    write([&text](auto& w) { w.String(text.constData(), rapidjson::SizeType(text.size()), true); });
}

void Encoder::number(double value) {
    if (!std::isfinite(value)) {
        if (m_ok) {
            m_ok = false;
            m_error = QStringLiteral("Unable to encode %1 directly in JSON.").arg(value);
        }
        write([](auto& w) { w.Null(); }); // keeps the writer's structure consistent
        return;
    }
    // Whole numbers are written without a fraction, like the platform's encoder.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15) {
        write([value](auto& w) { w.Int64(int64_t(value)); });
    } else {
        write([value](auto& w) { w.Double(value); });
    }
}

void Encoder::boolean(bool value) {
    write([value](auto& w) { w.Bool(value); });
}

void Encoder::base64(const QByteArray& value) {
    const QByteArray text = value.toBase64();
    write([&text](auto& w) { w.String(text.constData(), rapidjson::SizeType(text.size()), true); });
}

void Encoder::null() {
    write([](auto& w) { w.Null(); });
}

QByteArray Encoder::bytes() const {
    return QByteArray(m_buffer.GetString(), qsizetype(m_buffer.GetSize()));
}

} // namespace Json
