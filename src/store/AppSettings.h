#pragma once

#include "platform/Files.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

// Option enums: the stored text of each case is also its display text.
enum class ColorSchemeOption { light, dark };
enum class TimeRoundingOption { none, fiveMinutes, tenMinutes, fifteenMinutes };
enum class InvoiceRoundingOption { none, roundUp, roundDown, roundNearest };

inline constexpr std::array<ColorSchemeOption, 2> allColorSchemeOptions{ColorSchemeOption::light,
                                                                        ColorSchemeOption::dark};
inline constexpr std::array<TimeRoundingOption, 4> allTimeRoundingOptions{
    TimeRoundingOption::none, TimeRoundingOption::fiveMinutes, TimeRoundingOption::tenMinutes,
    TimeRoundingOption::fifteenMinutes};
inline constexpr std::array<InvoiceRoundingOption, 4> allInvoiceRoundingOptions{
    InvoiceRoundingOption::none, InvoiceRoundingOption::roundUp, InvoiceRoundingOption::roundDown,
    InvoiceRoundingOption::roundNearest};

QString rawValue(ColorSchemeOption option);     // "Hell", "Dunkel"
QString rawValue(TimeRoundingOption option);    // "Keine Rundung", "5 Minuten", ...
QString rawValue(InvoiceRoundingOption option); // "Exakte Zeiten", "Aufrunden", ...
std::optional<ColorSchemeOption> colorSchemeFromRaw(const QString& text);
std::optional<TimeRoundingOption> timeRoundingFromRaw(const QString& text);
std::optional<InvoiceRoundingOption> invoiceRoundingFromRaw(const QString& text);

// The application's settings, kept in "app_settings.json" in the Documents
// folder. Every assignment, also of an equal value, rewrites the file.
class AppSettings : public QObject {
    Q_OBJECT
public:
    static AppSettings& shared();
    // Tests: drop the instance so the next shared() loads and migrates anew.
    static void resetShared();

    // The record of "app_settings.json"; the options as their stored texts, so
    // that a text fitting no case can be told apart when loading.
    struct Settings {
        QString colorScheme;
        bool launchAtStartup = false;
        bool startMinimized = false;
        bool openLastProject = true;
        QString timeRounding;
        QString invoiceRounding;

        friend bool operator==(const Settings&, const Settings&) = default;
    };

    // "<Documents>/app_settings.json"; empty when there is no Documents folder.
    static QString settingsFilePath();

    ColorSchemeOption colorScheme() const { return m_colorScheme; }
    bool launchAtStartup() const { return m_launchAtStartup; }
    bool startMinimized() const { return m_startMinimized; }
    bool openLastProject() const { return m_openLastProject; }
    TimeRoundingOption timeRounding() const { return m_timeRounding; }
    InvoiceRoundingOption invoiceRounding() const { return m_invoiceRounding; }

    void setColorScheme(ColorSchemeOption value);
    void setLaunchAtStartup(bool value);
    void setStartMinimized(bool value);
    void setOpenLastProject(bool value);
    void setTimeRounding(TimeRoundingOption value);
    void setInvoiceRounding(InvoiceRoundingOption value);

Q_SIGNALS:
    // After every assignment.
    void changed();

private:
    AppSettings();
    void loadSettings();
    void migrateFromUserDefaults();
    void saveSettings();

    ColorSchemeOption m_colorScheme = ColorSchemeOption::light;
    bool m_launchAtStartup = false;
    bool m_startMinimized = false;
    bool m_openLastProject = true;
    TimeRoundingOption m_timeRounding = TimeRoundingOption::none;
    InvoiceRoundingOption m_invoiceRounding = InvoiceRoundingOption::none;
    Files::UnreadableFile m_unreadableFile;
};

// All six keys are required; any key order; unknown keys ignored.
std::optional<AppSettings::Settings> decodeAppSettings(const QByteArray& json, QString* error);
// Pretty-printed.
std::optional<QByteArray> encodeAppSettings(const AppSettings::Settings& settings, QString* error);
