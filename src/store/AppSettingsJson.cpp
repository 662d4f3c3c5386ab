#include "platform/Json.h"
#include "store/AppSettings.h"
#include "store/JsonLists.h"
#include "store/RecordsJson.h"

std::optional<AppSettings::Settings> decodeAppSettings(const QByteArray& json, QString* error) {
    Json::Document document;
    if (!document.parse(json, error)) {
        return std::nullopt;
    }
    Json::Reader reader;
    Json::ObjectReader object(reader, document.root(), Json::Path{});
    AppSettings::Settings settings;
    settings.colorScheme = object.string("colorScheme");
    settings.launchAtStartup = object.boolean("launchAtStartup");
    settings.startMinimized = object.boolean("startMinimized");
    settings.openLastProject = object.boolean("openLastProject");
    settings.timeRounding = object.string("timeRounding");
    settings.invoiceRounding = object.string("invoiceRounding");
    if (reader.failed()) {
        if (error) {
            *error = reader.error();
        }
        return std::nullopt;
    }
    return settings;
}

void writeAppSettings(Json::Encoder& encoder, const AppSettings::Settings& settings) {
    encoder.startObject();
    encoder.key("colorScheme");
    encoder.string(settings.colorScheme);
    encoder.key("launchAtStartup");
    encoder.boolean(settings.launchAtStartup);
    encoder.key("startMinimized");
    encoder.boolean(settings.startMinimized);
    encoder.key("openLastProject");
    encoder.boolean(settings.openLastProject);
    encoder.key("timeRounding");
    encoder.string(settings.timeRounding);
    encoder.key("invoiceRounding");
    encoder.string(settings.invoiceRounding);
    encoder.endObject();
}

std::optional<QByteArray> encodeAppSettings(const AppSettings::Settings& settings, QString* error) {
    Json::Encoder encoder(true);
    writeAppSettings(encoder, settings);
    return JsonLists::finish(encoder, error);
}
