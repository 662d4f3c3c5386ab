#include "autotracking/UsageDataJson.h"

#include "autotracking/AutoTrackingModel.h"
#include "platform/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

const char hexDigits[] = "0123456789ABCDEF";

void appendHex(QByteArray& out, quint64 value, int digits) {
    char text[16];
    for (int i = digits - 1; i >= 0; --i) {
        text[i] = hexDigits[value & 0xF];
        value >>= 4;
    }
    out.append(text, digits);
}

// Canonical upper-case form, as Json::uuidText writes it, without the detour
// through QString.
void appendUuid(QByteArray& out, const QUuid& id) {
    out.append('"');
    appendHex(out, id.data1, 8);
    out.append('-');
    appendHex(out, id.data2, 4);
    out.append('-');
    appendHex(out, id.data3, 4);
    out.append('-');
    appendHex(out, (quint64(id.data4[0]) << 8) | id.data4[1], 4);
    out.append('-');
    quint64 node = 0;
    for (int i = 2; i < 8; ++i) {
        node = (node << 8) | id.data4[i];
    }
    appendHex(out, node, 12);
    out.append('"');
}

// Whole numbers without a fraction, others in their shortest exact form, as
// the other stored records write them.
bool appendNumber(QByteArray& out, double value, QString* error) {
    if (!std::isfinite(value)) {
        if (error) {
            *error = QStringLiteral("Unable to encode %1 directly in JSON.").arg(value);
        }
        return false;
    }
    char text[32];
    std::to_chars_result result;
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15) {
        result = std::to_chars(text, text + sizeof text, std::int64_t(value));
    } else {
        result = std::to_chars(text, text + sizeof text, value);
    }
    out.append(text, qsizetype(result.ptr - text));
    return true;
}

void appendString(QByteArray& out, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    out.append('"');
    const char* begin = utf8.constData();
    const char* const end = begin + utf8.size();
    for (const char* p = begin; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(begin, qsizetype(p - begin));
        begin = p + 1;
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        default:
            out.append("\\u00", 4);
            appendHex(out, c, 2);
            break;
        }
    }
    out.append(begin, qsizetype(end - begin));
    out.append('"');
}

} // namespace

bool UsageDataCodec::decode(const QByteArray& json, QList<DailyAppUsage>* days, QString* error) {
    // Days read from outside may differ from those encoded at the same position.
    m_encodedDays.clear();
    Json::Document document;
    if (!document.parse(json, error)) {
        return false;
    }
    Json::Reader reader;
    const Json::Path top;
    QList<DailyAppUsage> result;
    // A year holds tens of thousands of copies of a few icons: each distinct
    // text is decoded once and its bytes shared.
    QHash<QByteArray, QByteArray> iconsByText;
    // And of a few names: each is held once.
    QHash<QString, QString> names;
    const auto shared = [&names](QString name) {
        const auto known = names.constFind(name);
        if (known != names.cend()) {
            return known.value();
        }
        names.insert(name, name);
        return name;
    };

    const auto readIcon = [&](Json::ObjectReader& object,
                              Json::Element element) -> std::optional<QByteArray> {
        simdjson::dom::object fields;
        Json::Element value;
        std::string_view text;
        const bool isText = element.get_object().get(fields) == simdjson::SUCCESS &&
                            fields.at_key("iconData").get(value) == simdjson::SUCCESS &&
                            value.get_string().get(text) == simdjson::SUCCESS;
        if (isText) {
            const auto known =
                iconsByText.constFind(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
            if (known != iconsByText.cend()) {
                return known.value();
            }
        }
        auto icon = object.optionalBase64("iconData"); // checks and reports the rest
        if (icon && isText) {
            icon = intern(*icon);
            iconsByText.insert(QByteArray(text.data(), qsizetype(text.size())), *icon);
        }
        return icon;
    };

    reader.forEach(document.root(), top, [&](Json::Element element, const Json::Path& path) {
        Json::ObjectReader object(reader, element, path);
        DailyAppUsage day;
        day.id = object.uuid("id");
        day.date = object.date("date");
        const auto sessions = object.member("sessions");
        if (!object.ok() || !sessions) {
            return;
        }
        const Json::Path sessionsPath = object.pathOf("sessions");
        reader.forEach(*sessions, sessionsPath,
                       [&](Json::Element sessionElement, const Json::Path& sessionPath) {
                           Json::ObjectReader fields(reader, sessionElement, sessionPath);
                           AppUsageSession session;
                           session.id = fields.uuid("id");
                           session.appName = shared(fields.string("appName"));
                           session.bundleIdentifier = shared(fields.string("bundleIdentifier"));
                           session.startTime = fields.date("startTime");
                           session.endTime = fields.optionalDate("endTime");
                           if (fields.ok()) {
                               session.iconData = readIcon(fields, sessionElement);
                           }
                           if (fields.ok()) {
                               day.sessions.append(std::move(session));
                           }
                       });
        if (!reader.failed()) {
            day.sessions.squeeze();
            result.append(std::move(day));
        }
    });
    if (reader.failed()) {
        if (error) {
            *error = reader.error();
        }
        return false;
    }
    *days = std::move(result);
    return true;
}

// Text goes into one buffer; shared bytes (an icon's Base64 text) either join
// it or, when pieces are asked for, become pieces of their own between the
// texts around them.
struct UsageDataCodec::Output {
    QByteArray text;
    QList<QByteArray>* pieces = nullptr;

    void appendShared(const QByteArray& bytes) {
        if (!pieces) {
            text.append(bytes);
            return;
        }
        flush();
        pieces->append(bytes);
    }
    void flush() {
        if (pieces && !text.isEmpty()) {
            text.squeeze(); // a year holds hundreds of thousands of these
            pieces->append(std::exchange(text, QByteArray()));
        }
    }
};

// A day's object, after a comma unless it is the first.
bool UsageDataCodec::encodeDay(const DailyAppUsage& day, bool first, Output& out,
                               QString* error) const {
    QByteArray& text = out.text;
    text.append(first ? "{\"id\":" : ",{\"id\":");
    appendUuid(text, day.id);
    text.append(",\"date\":");
    if (!appendNumber(text, day.date.secondsSinceReferenceDate, error)) {
        return false;
    }
    text.append(",\"sessions\":[");
    for (qsizetype s = 0; s < day.sessions.size(); ++s) {
        const AppUsageSession& session = day.sessions[s];
        text.append(s > 0 ? ",{\"id\":" : "{\"id\":");
        appendUuid(text, session.id);
        text.append(",\"appName\":");
        appendString(text, session.appName);
        text.append(",\"bundleIdentifier\":");
        appendString(text, session.bundleIdentifier);
        text.append(",\"startTime\":");
        if (!appendNumber(text, session.startTime.secondsSinceReferenceDate, error)) {
            return false;
        }
        if (session.endTime) {
            text.append(",\"endTime\":");
            if (!appendNumber(text, session.endTime->secondsSinceReferenceDate, error)) {
                return false;
            }
        }
        if (session.iconData) {
            text.append(",\"iconData\":\"");
            out.appendShared(base64Of(*session.iconData));
            text.append('"');
        }
        text.append('}');
    }
    text.append("]}");
    return true;
}

bool UsageDataCodec::encode(const QList<DailyAppUsage>& days, QByteArray* json, QString* error) {
    Output out;
    out.text.reserve(m_lastSize + 64 * 1024);
    out.text.append('[');
    for (qsizetype d = 0; d < days.size(); ++d) {
        if (!encodeDay(days[d], d == 0, out, error)) {
            return false;
        }
    }
    out.text.append(']');
    m_lastSize = out.text.size();
    *json = std::move(out.text);
    return true;
}

bool UsageDataCodec::isUnchanged(const EncodedDay& encoded, const DailyAppUsage& day) {
    return encoded.sessionCount == day.sessions.size() && encoded.id == day.id &&
           encoded.date == day.date &&
           encoded.lastSession == (day.sessions.isEmpty() ? QUuid() : day.sessions.last().id);
}

bool UsageDataCodec::encodePieces(const QList<DailyAppUsage>& days,
                                  QList<QList<QByteArray>>* pieces, QString* error) {
    static const QList<QByteArray> open = {QByteArrayLiteral("[")};
    static const QList<QByteArray> close = {QByteArrayLiteral("]")};
    m_encodedDays.resize(days.size());
    for (qsizetype d = 0; d < days.size(); ++d) {
        const DailyAppUsage& day = days[d];
        EncodedDay& encoded = m_encodedDays[d];
        if (!isUnchanged(encoded, day)) {
            encoded = EncodedDay();
            Output out;
            out.pieces = &encoded.pieces;
            if (!encodeDay(day, d == 0, out, error)) {
                encoded = EncodedDay();
                return false;
            }
            out.flush();
            encoded.id = day.id;
            encoded.date = day.date;
            encoded.sessionCount = day.sessions.size();
            encoded.lastSession = day.sessions.isEmpty() ? QUuid() : day.sessions.last().id;
        }
    }
    QList<QList<QByteArray>> result;
    result.reserve(days.size() + 2);
    result.append(open);
    for (const EncodedDay& encoded : std::as_const(m_encodedDays)) {
        result.append(encoded.pieces);
    }
    result.append(close);
    *pieces = std::move(result);
    return true;
}

QByteArray UsageDataCodec::intern(const QByteArray& icon) {
    if (icon.isEmpty()) {
        return icon;
    }
    const auto known = m_base64ByIcon.constFind(icon);
    if (known != m_base64ByIcon.cend()) {
        return known.key();
    }
    if (m_base64ByIcon.size() >= maxPooledIcons) {
        return icon;
    }
    // An own copy: the pool relies on holding real, shared storage.
    const QByteArray owned(icon.constData(), icon.size());
    const QByteArray base64 = owned.toBase64();
    m_base64ByIcon.insert(owned, base64);
    m_base64ByBuffer.insert(owned.constData(), Pooled{owned.size(), base64});
    return owned;
}

QByteArray UsageDataCodec::base64Of(const QByteArray& icon) const {
    const auto pooled = m_base64ByBuffer.constFind(icon.constData());
    if (pooled != m_base64ByBuffer.cend() && pooled->size == icon.size()) {
        return pooled->base64;
    }
    return icon.toBase64();
}
