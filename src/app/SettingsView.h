#pragma once

#include "ui/HeadingRow.h"

#include <QPointer>
#include <QWidget>

class AppSettings;
class ArchiveSheetView;
class QAbstractButton;
class SegmentedPicker;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SymbolButton;
class TimeTrackingStore;

// The heading above a group of choices on the settings screen.
class SettingsSectionHeader : public HeadingRow {
    Q_OBJECT
public:
    SettingsSectionHeader(const QString& title, const QString& systemImage,
                          QWidget* parent = nullptr);
};

// The "Einstellungen" section: opens the invoice archive, and chooses the
// colour scheme and the two rounding options of the shared settings. Every
// choice is assigned at once (which writes the settings file); showing the
// current values assigns nothing.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(TimeTrackingStore& timeStore, AppSettings& settings, QWidget* parent = nullptr);

    bool showingArchiveSheet() const { return archiveSheet(); }
    ArchiveSheetView* archiveSheet() const;
    void showArchiveSheet();

    SymbolButton* archiveButton() const { return m_archiveButton; }
    QAbstractButton* colorSchemeButton(int index) const;
    QComboBox* timeRoundingPicker() const { return m_timeRounding; }
    QComboBox* invoiceRoundingPicker() const { return m_invoiceRounding; }
    QList<SettingsSectionHeader*> sectionHeaders() const { return m_headers; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

private:
    void refresh();
    QWidget* makeArchiveCard();
    // The layout of a group of choices under its heading.
    QVBoxLayout* makeGroup(QWidget* group, const QString& title, const QString& systemImage);
    QWidget* makeAppearanceGroup();
    QWidget* makeTimeGroup();
    QWidget* makeFooter();

    TimeTrackingStore& m_timeStore;
    AppSettings& m_settings;
    QScrollArea* m_scrollArea;
    SymbolButton* m_archiveButton = nullptr;
    SegmentedPicker* m_colorScheme = nullptr;
    QComboBox* m_timeRounding = nullptr;
    QComboBox* m_invoiceRounding = nullptr;
    QList<SettingsSectionHeader*> m_headers;
    QPointer<ArchiveSheetView> m_archiveSheet;
};
