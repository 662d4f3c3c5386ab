#include "app/SettingsView.h"

#include "invoicing/ArchiveSheetView.h"
#include "store/AppSettings.h"
#include "store/TimeTrackingStore.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"
#include "ui/RoundedPanel.h"
#include "ui/ScreenScrollArea.h"
#include "ui/SegmentedPicker.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

// Where the footer's links lead.
const QString websiteAddress = QStringLiteral("https://plumewarden.example.org");
const QString mailAddress = QStringLiteral("mailto:hallo@plumewarden.example.org");

QLabel* headline(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    CustomStyles::setTextStyle(label, TextStyle::headline);
    CustomStyles::setTextColor(label, SystemColor::primary);
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(CustomStyles::role(SystemColor::secondary));
    return line;
}

// A stack of a headline over a picker, 8 points apart.
QVBoxLayout* choiceStack(const QString& title, QWidget* picker, QWidget* parent) {
    auto* stack = new QVBoxLayout;
    stack->setSpacing(8);
    stack->addWidget(headline(title, parent));
    stack->addWidget(picker, 0, Qt::AlignLeft);
    return stack;
}

// A pop-up picker of an option enum, one item per case in declaration order;
// its label is hidden but stays its accessible name. Choosing an item assigns it.
template <typename Option, size_t count, typename Assign>
QComboBox* makePicker(const std::array<Option, count>& options, const QString& label,
                      QWidget* parent, Assign assign) {
    auto* box = new QComboBox(parent);
    box->setAccessibleName(label);
    for (Option option : options) {
        box->addItem(rawValue(option), int(option));
    }
    QObject::connect(box, &QComboBox::currentIndexChanged, parent,
                     [box, assign](int index) { assign(Option(box->itemData(index).toInt())); });
    return box;
}

} // namespace

SettingsSectionHeader::SettingsSectionHeader(const QString& title, const QString& systemImage,
                                             QWidget* parent)
    : HeadingRow(title, systemImage, 8, parent) {
    setContentsMargins(0, 8, 0, 0);
}

SettingsView::SettingsView(TimeTrackingStore& timeStore, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_timeStore(timeStore)
    , m_settings(settings)
    , m_scrollArea(makeScreenScrollArea(this)) {

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(15);
    stack->addWidget(makeArchiveCard());
    stack->addWidget(makeAppearanceGroup());
    auto* line = divider(content);
    stack->addSpacing(5);
    stack->addWidget(line);
    stack->addSpacing(5);
    stack->addWidget(makeTimeGroup());
    stack->addStretch(1);
    stack->addWidget(makeFooter());
    m_scrollArea->setWidget(content);

    connect(&m_settings, &AppSettings::changed, this, &SettingsView::refresh);
    refresh();
}

QWidget* SettingsView::makeArchiveCard() {
    // The control background at 70 %, corners of radius 12.
    auto* card = new RoundedPanel(
        12,
        [](const QWidget* w) {
            return CustomStyles::withOpacity(CustomStyles::color(w, SystemColor::controlBackground),
                                             0.7);
        },
        this);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new SymbolView(QStringLiteral("archivebox"), 28, SystemColor::accent, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(headline(QStringLiteral("Archiv anzeigen"), card));
    auto* detail = new QLabel(
        QStringLiteral(
            "Hier findest du alle archivierten Rechnungen sortiert nach Jahr und Monat."),
        card);
    CustomStyles::setTextStyle(detail, TextStyle::subheadline);
    CustomStyles::setTextColor(detail, SystemColor::secondary);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    m_archiveButton = new SymbolButton(QStringLiteral("chevron.right.circle.fill"), 28,
                                       SystemColor::accent, card);
    m_archiveButton->setToolTipText(QStringLiteral("Archiv öffnen"));
    row->addWidget(m_archiveButton);
    connect(m_archiveButton, &QAbstractButton::clicked, this, &SettingsView::showArchiveSheet);
    return card;
}

QVBoxLayout* SettingsView::makeGroup(QWidget* group, const QString& title,
                                     const QString& systemImage) {
    auto* stack = new QVBoxLayout(group);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);
    auto* header = new SettingsSectionHeader(title, systemImage, group);
    m_headers.append(header);
    stack->addWidget(header);
    return stack;
}

QWidget* SettingsView::makeAppearanceGroup() {
    auto* group = new QWidget(this);
    QVBoxLayout* stack =
        makeGroup(group, QStringLiteral("Erscheinung"), QStringLiteral("paintbrush"));

    // A segmented picker: the two schemes side by side, one of them chosen.
    QStringList names;
    for (ColorSchemeOption option : allColorSchemeOptions) {
        names << rawValue(option);
    }
    m_colorScheme = new SegmentedPicker(names, group);
    m_colorScheme->setAccessibleName(QStringLiteral("Farbschema"));
    m_colorScheme->setMinimumWidth(172);
    connect(m_colorScheme, &SegmentedPicker::currentIndexChanged, this,
            [this](int index) { m_settings.setColorScheme(allColorSchemeOptions[size_t(index)]); });
    stack->addLayout(choiceStack(QStringLiteral("Farbschema"), m_colorScheme, group));
    return group;
}

QWidget* SettingsView::makeTimeGroup() {
    auto* group = new QWidget(this);
    QVBoxLayout* stack =
        makeGroup(group, QStringLiteral("Zeit Einstellungen"), QStringLiteral("clock"));

    m_timeRounding =
        makePicker(allTimeRoundingOptions, QStringLiteral("Zeitrundung"), group,
                   [this](TimeRoundingOption option) { m_settings.setTimeRounding(option); });
    m_invoiceRounding =
        makePicker(allInvoiceRoundingOptions, QStringLiteral("Rechnungsrundung"), group,
                   [this](InvoiceRoundingOption option) { m_settings.setInvoiceRounding(option); });
    stack->addLayout(choiceStack(QStringLiteral("Zeiteinträge runden auf"), m_timeRounding, group));
    stack->addLayout(
        choiceStack(QStringLiteral("Rundungsregeln für Rechnungen"), m_invoiceRounding, group));
    return group;
}

QWidget* SettingsView::makeFooter() {
    auto* footer = new QWidget(this);
    auto* stack = new QVBoxLayout(footer);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(divider(footer));
    auto* credits =
        new QLabel(QStringLiteral("Plumewarden – Zeiterfassung und Rechnungen"), footer);
    CustomStyles::setTextStyle(credits, TextStyle::footnote);
    CustomStyles::setTextColor(credits, SystemColor::secondary);
    credits->setAlignment(Qt::AlignCenter);
    auto* links = new QLabel(QStringLiteral("<a href=\"%1\">Website</a> · <a href=\"%2\">Mail</a>")
                                 .arg(websiteAddress, mailAddress),
                             footer);
    CustomStyles::setTextStyle(links, TextStyle::footnote);
    links->setAlignment(Qt::AlignCenter);
    links->setTextFormat(Qt::RichText);
    links->setOpenExternalLinks(true);
    links->setAccessibleName(QStringLiteral("Website · Mail"));
    stack->addWidget(credits);
    stack->addWidget(links);
    return footer;
}

QAbstractButton* SettingsView::colorSchemeButton(int index) const {
    return m_colorScheme->segment(index);
}

void SettingsView::refresh() {
    // Showing the current values must not assign them: each assignment
    // rewrites the settings file.
    const QSignalBlocker schemeBlocker(m_colorScheme);
    const QSignalBlocker timeBlocker(m_timeRounding);
    const QSignalBlocker invoiceBlocker(m_invoiceRounding);
    const auto& schemes = allColorSchemeOptions;
    const auto chosen = std::find(schemes.begin(), schemes.end(), m_settings.colorScheme());
    m_colorScheme->setCurrentIndex(int(chosen - schemes.begin()));
    m_timeRounding->setCurrentIndex(m_timeRounding->findData(int(m_settings.timeRounding())));
    m_invoiceRounding->setCurrentIndex(
        m_invoiceRounding->findData(int(m_settings.invoiceRounding())));
}

ArchiveSheetView* SettingsView::archiveSheet() const {
    return m_archiveSheet.data();
}

void SettingsView::showArchiveSheet() {
    if (m_archiveSheet) {
        m_archiveSheet->raise();
        return;
    }
    m_archiveSheet = new ArchiveSheetView(m_timeStore, this);
    m_archiveSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_archiveSheet->open();
}
