#include "autotracking/UsageDataJson.h"

#include "autotracking/AutoTrackingModel.h"
#include "platform/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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
                           session.appName = fields.string("appName");
                           session.bundleIdentifier = fields.string("bundleIdentifier");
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

bool UsageDataCodec::encode(const QList<DailyAppUsage>& days, QByteArray* json, QString* error) {
    QByteArray out;
    out.reserve(m_lastSize + 64 * 1024);
    out.append('[');
    for (qsizetype d = 0; d < days.size(); ++d) {
        const DailyAppUsage& day = days[d];
        if (d > 0) {
            out.append(',');
        }
        out.append("{\"id\":");
        appendUuid(out, day.id);
        out.append(",\"date\":");
        if (!appendNumber(out, day.date.secondsSinceReferenceDate, error)) {
            return false;
        }
        out.append(",\"sessions\":[");
        for (qsizetype s = 0; s < day.sessions.size(); ++s) {
            const AppUsageSession& session = day.sessions[s];
            out.append(s > 0 ? ",{\"id\":" : "{\"id\":");
            appendUuid(out, session.id);
            out.append(",\"appName\":");
            appendString(out, session.appName);
            out.append(",\"bundleIdentifier\":");
            appendString(out, session.bundleIdentifier);
            out.append(",\"startTime\":");
            if (!appendNumber(out, session.startTime.secondsSinceReferenceDate, error)) {
                return false;
            }
            if (session.endTime) {
                out.append(",\"endTime\":");
                if (!appendNumber(out, session.endTime->secondsSinceReferenceDate, error)) {
                    return false;
                }
            }
            if (session.iconData) {
                out.append(",\"iconData\":\"");
                out.append(base64Of(*session.iconData));
                out.append('"');
            }
            out.append('}');
        }
        out.append("]}");
    }
    out.append(']');
    m_lastSize = out.size();
    *json = std::move(out);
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
