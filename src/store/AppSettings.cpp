#include "store/AppSettings.h"

#include "platform/UserDefaults.h"
#include "store/RecordsJson.h"
#include "store/StoreFiles.h"

#include <memory>

namespace {

const QString loadPrefix = QStringLiteral("Error loading settings: ");
const QString savePrefix = QStringLiteral("Error saving settings: ");

std::unique_ptr<AppSettings> sharedInstance;

template <class Option, size_t N>
std::optional<Option> fromRaw(const std::array<Option, N>& options, const QString& text) {
    for (Option option : options) {
        if (rawValue(option) == text) {
            return option;
        }
    }
    return std::nullopt;
}

} // namespace

QString rawValue(ColorSchemeOption option) {
    switch (option) {
    case ColorSchemeOption::light:
        return QStringLiteral("Hell");
    case ColorSchemeOption::dark:
        return QStringLiteral("Dunkel");
    }
    return QStringLiteral("Hell");
}

QString rawValue(TimeRoundingOption option) {
    switch (option) {
    case TimeRoundingOption::none:
        return QStringLiteral("Keine Rundung");
    case TimeRoundingOption::fiveMinutes:
        return QStringLiteral("5 Minuten");
    case TimeRoundingOption::tenMinutes:
        return QStringLiteral("10 Minuten");
    case TimeRoundingOption::fifteenMinutes:
        return QStringLiteral("15 Minuten");
    }
    return QStringLiteral("Keine Rundung");
}

QString rawValue(InvoiceRoundingOption option) {
    switch (option) {
    case InvoiceRoundingOption::none:
        return QStringLiteral("Exakte Zeiten");
    case InvoiceRoundingOption::roundUp:
        return QStringLiteral("Aufrunden");
    case InvoiceRoundingOption::roundDown:
        return QStringLiteral("Abrunden");
    case InvoiceRoundingOption::roundNearest:
        return QStringLiteral("Auf nächste Einheit runden");
    }
    return QStringLiteral("Exakte Zeiten");
}

std::optional<ColorSchemeOption> colorSchemeFromRaw(const QString& text) {
    return fromRaw(allColorSchemeOptions, text);
}

std::optional<TimeRoundingOption> timeRoundingFromRaw(const QString& text) {
    return fromRaw(allTimeRoundingOptions, text);
}

std::optional<InvoiceRoundingOption> invoiceRoundingFromRaw(const QString& text) {
    return fromRaw(allInvoiceRoundingOptions, text);
}

AppSettings& AppSettings::shared() {
    if (!sharedInstance) {
        // The constructor is private, so make_unique cannot reach it.
        sharedInstance.reset(new AppSettings());
    }
    return *sharedInstance;
}

void AppSettings::resetShared() {
    sharedInstance.reset();
}

QString AppSettings::settingsFilePath() {
    return StoreFiles::documentsFile(QStringLiteral("app_settings.json"));
}

AppSettings::AppSettings() {
    loadSettings();
    migrateFromUserDefaults();
}

void AppSettings::setColorScheme(ColorSchemeOption value) {
    m_colorScheme = value;
    saveSettings();
    Q_EMIT changed();
}

void AppSettings::setLaunchAtStartup(bool value) {
    m_launchAtStartup = value;
    saveSettings();
    Q_EMIT changed();
}

void AppSettings::setStartMinimized(bool value) {
    m_startMinimized = value;
    saveSettings();
    Q_EMIT changed();
}

void AppSettings::setOpenLastProject(bool value) {
    m_openLastProject = value;
    saveSettings();
    Q_EMIT changed();
}

void AppSettings::setTimeRounding(TimeRoundingOption value) {
    m_timeRounding = value;
    saveSettings();
    Q_EMIT changed();
}

void AppSettings::setInvoiceRounding(InvoiceRoundingOption value) {
    m_invoiceRounding = value;
    saveSettings();
    Q_EMIT changed();
}

void AppSettings::loadSettings() {
    const auto settings = StoreFiles::load<Settings>(settingsFilePath(), loadPrefix,
                                                     m_unreadableFile, decodeAppSettings);
    if (!settings) {
        return;
    }
    // Each assignment rewrites the file, so a text that fits no case is
    // replaced there by the value kept.
    if (const auto scheme = colorSchemeFromRaw(settings->colorScheme)) {
        setColorScheme(*scheme);
    }
    setLaunchAtStartup(settings->launchAtStartup);
    setStartMinimized(settings->startMinimized);
    setOpenLastProject(settings->openLastProject);
    if (const auto rounding = timeRoundingFromRaw(settings->timeRounding)) {
        setTimeRounding(*rounding);
    }
    if (const auto rounding = invoiceRoundingFromRaw(settings->invoiceRounding)) {
        setInvoiceRounding(*rounding);
    }
}

void AppSettings::migrateFromUserDefaults() {
    UserDefaults& defaults = UserDefaults::standard();
    bool tookOver = false;
    auto storedText = [&defaults](const QString& key) -> std::optional<QString> {
        if (defaults.kind(key) != UserDefaults::Kind::Text) {
            return std::nullopt;
        }
        return defaults.string(key);
    };

    const QString schemeKey = QStringLiteral("colorScheme");
    if (const auto text = storedText(schemeKey)) {
        if (const auto scheme = colorSchemeFromRaw(*text)) {
            setColorScheme(*scheme);
            defaults.remove(schemeKey);
            tookOver = true;
        }
    }

    struct Flag {
        const char* key;
        void (AppSettings::*set)(bool);
    };
    const Flag flags[] = {{"launchAtStartup", &AppSettings::setLaunchAtStartup},
                          {"startMinimized", &AppSettings::setStartMinimized},
                          {"openLastProject", &AppSettings::setOpenLastProject}};
    for (const Flag& flag : flags) {
        const QString key = QString::fromLatin1(flag.key);
        if (defaults.contains(key)) {
            (this->*flag.set)(defaults.boolValue(key));
            defaults.remove(key);
            tookOver = true;
        }
    }

    const QString timeKey = QStringLiteral("timeRounding");
    if (const auto text = storedText(timeKey)) {
        if (const auto rounding = timeRoundingFromRaw(*text)) {
            setTimeRounding(*rounding);
            defaults.remove(timeKey);
            tookOver = true;
        }
    }
    const QString invoiceKey = QStringLiteral("invoiceRounding");
    if (const auto text = storedText(invoiceKey)) {
        if (const auto rounding = invoiceRoundingFromRaw(*text)) {
            setInvoiceRounding(*rounding);
            defaults.remove(invoiceKey);
            tookOver = true;
        }
    }

    if (tookOver) {
        defaults.synchronize();
        saveSettings();
    }
}

void AppSettings::saveSettings() {
    Settings settings;
    settings.colorScheme = rawValue(m_colorScheme);
    settings.launchAtStartup = m_launchAtStartup;
    settings.startMinimized = m_startMinimized;
    settings.openLastProject = m_openLastProject;
    settings.timeRounding = rawValue(m_timeRounding);
    settings.invoiceRounding = rawValue(m_invoiceRounding);
    StoreFiles::write(settingsFilePath(), savePrefix, m_unreadableFile, true,
                      [&settings](Json::Encoder& encoder) { writeAppSettings(encoder, settings); });
}
