#include "customers/ProfileView.h"

#include "customers/UserProfile.h"
#include "platform/Images.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"
#include "ui/RoundedPanel.h"
#include "ui/ScreenScrollArea.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {

// A card of the form: white in the light scheme, black at 20 % in the dark
// one, with a thin grey border, corners of radius 10.
RoundedPanel* makeCard(QWidget* parent) {
    auto* card = new RoundedPanel(
        10,
        [](const QWidget* w) {
            return CustomStyles::isDark(w->palette()) ? QColor(0, 0, 0, 51) : QColor(Qt::white);
        },
        parent);
    card->setBorder([](const QWidget* w) {
        return CustomStyles::withOpacity(CustomStyles::tint(w, CustomStyles::Tint::gray), 0.2);
    });
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(15);
    return card;
}

QVBoxLayout* stackOf(QWidget* card) {
    return static_cast<QVBoxLayout*>(card->layout());
}

} // namespace

// One input of the form: the label of its grid row (empty: it shares the row
// above), its accessible name, the profile field it is bound to.
struct ProfileView::FieldSpec {
    using Getter = QString (UserProfile::*)() const;
    using Setter = void (UserProfile::*)(const QString&);

    const char* rowLabel;
    const char* accessibleName;
    const char* name;
    const char* placeholder;
    Getter get;
    Setter set;
    int width = 0; // 0: the rest of the row
};

namespace {

const ProfileView::FieldSpec contactFields[] = {
    {"Firma", "Firma", "companyName", "Ihre Firma GmbH", &UserProfile::companyName,
     &UserProfile::setCompanyName},
    {"Name", "Name", "fullName", "Max Mustermann", &UserProfile::fullName,
     &UserProfile::setFullName},
    {"Adresse", "Adresse", "address", "Musterstraße 123", &UserProfile::address,
     &UserProfile::setAddress},
    {"PLZ & Ort", "PLZ", "postalCode", "12345", &UserProfile::postalCode,
     &UserProfile::setPostalCode, 80},
    {"", "Ort", "city", "Musterstadt", &UserProfile::city, &UserProfile::setCity},
    {"Land", "Land", "country", "Deutschland", &UserProfile::country, &UserProfile::setCountry},
    {"Telefon", "Telefon", "phone", "+49 123 456789", &UserProfile::phone, &UserProfile::setPhone},
    {"E-Mail", "E-Mail", "email", "info@example.com", &UserProfile::email, &UserProfile::setEmail},
    {"Website", "Website", "website", "www.example.com", &UserProfile::website,
     &UserProfile::setWebsite},
};

const ProfileView::FieldSpec taxFields[] = {
    {"Steuernummer", "Steuernummer", "taxId", "123/456/78901", &UserProfile::taxId,
     &UserProfile::setTaxId},
    {"Finanzamt", "Finanzamt", "taxOffice", "Finanzamt Musterstadt", &UserProfile::taxOffice,
     &UserProfile::setTaxOffice},
    {"USt-IdNr.", "USt-IdNr.", "vatId", "DE123456789", &UserProfile::vatId, &UserProfile::setVatId},
    {"Bank", "Bank", "bankName", "Musterbank", &UserProfile::bankName, &UserProfile::setBankName},
    {"IBAN", "IBAN", "iban", "DE89 3704 0044 0532 0130 00", &UserProfile::iban,
     &UserProfile::setIban},
    {"BIC", "BIC", "bic", "MUSTERDEXXX", &UserProfile::bic, &UserProfile::setBic},
};

QGridLayout* makeGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(15);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

SectionHeader::SectionHeader(const QString& title, const QString& systemImage, QWidget* parent)
    : HeadingRow(title, systemImage, 10, parent) {}

LogoPreview::LogoPreview(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(200, 100);
    setAccessibleName(QStringLiteral("Firmenlogo"));
    setAccessibleDescription(QStringLiteral("Kein Logo"));
}

void LogoPreview::setLogo(const std::optional<QByteArray>& bytes) {
    if (bytes.has_value() == m_hasBytes && (!bytes || *bytes == m_decodedBytes)) {
        return; // decoding the same bytes again on every keystroke would cost milliseconds
    }
    m_hasBytes = bytes.has_value();
    m_decodedBytes = bytes.value_or(QByteArray());
    m_image = QImage();
    if (bytes && !bytes->isEmpty()) {
        QBuffer buffer(&m_decodedBytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        Images::prepareReader(reader);
        m_image = reader.read();
    }
    setAccessibleDescription(m_image.isNull() ? QStringLiteral("Kein Logo") : QString());
    update();
}

QRect LogoPreview::imageRect() const {
    if (m_image.isNull()) {
        return {};
    }
    const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void LogoPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(clip);
    const QColor grey = CustomStyles::tint(this, CustomStyles::Tint::gray);
    painter.fillRect(rect(), CustomStyles::withOpacity(grey, 0.1));
    if (m_image.isNull()) {
        painter.setPen(grey);
        painter.setFont(CustomStyles::font(TextStyle::body));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Kein Logo"));
        return;
    }
    painter.drawImage(QRectF(imageRect()), m_image);
}

ProfileView::ProfileView(UserProfile& profile, QWidget* parent)
    : QWidget(parent)
    , m_profile(profile)
    , m_scrollArea(makeScreenScrollArea(this)) {
    m_scrollArea->viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(20);

    auto* title = new QLabel(QStringLiteral("Profil"), content);
    QFont titleFont = CustomStyles::font(TextStyle::title, QFont::Bold);
    titleFont.setPixelSize(26);
    title->setFont(titleFont);
    title->setContentsMargins(0, 0, 0, 10);
    stack->addWidget(title);

    stack->addWidget(makeLogoCard());

    auto* contact = makeCard(content);
    stackOf(contact)->addWidget(
        new SectionHeader(QStringLiteral("Kontaktdaten"), QStringLiteral("person.fill"), contact));
    stackOf(contact)->addLayout(makeFieldGrid(contact, contactFields));
    stack->addWidget(contact);
    m_cards.append(contact);

    auto* tax = makeCard(content);
    stackOf(tax)->addWidget(new SectionHeader(QStringLiteral("Steuer- und Bankdaten"),
                                              QStringLiteral("banknote"), tax));
    stackOf(tax)->addLayout(makeFieldGrid(tax, taxFields));
    stack->addWidget(tax);
    m_cards.append(tax);

    stack->addWidget(makeHintCard());
    stack->addStretch(1);
    m_scrollArea->setWidget(content);

    connect(&m_profile, &UserProfile::changed, this, &ProfileView::refresh);
    refresh();
}

QGridLayout* ProfileView::makeFieldGrid(QWidget* card, std::span<const FieldSpec> fields) {
    QGridLayout* grid = makeGrid();
    QHBoxLayout* row = nullptr;
    for (const FieldSpec& spec : fields) {
        QLineEdit* edit =
            makeField(QString::fromUtf8(spec.name), QString::fromUtf8(spec.accessibleName),
                      QString::fromUtf8(spec.placeholder), spec.get, spec.set);
        edit->setParent(card);
        if (spec.width > 0) {
            edit->setFixedWidth(spec.width);
        }
        if (*spec.rowLabel) {
            // A row of inputs, 10 points apart (most rows hold one).
            auto* inputs = new QWidget(card);
            row = new QHBoxLayout(inputs);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(10);
            const int at = grid->rowCount();
            auto* label = new QLabel(QString::fromUtf8(spec.rowLabel), card);
            CustomStyles::setTextStyle(label, TextStyle::body);
            grid->addWidget(label, at, 0, Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(inputs, at, 1, Qt::AlignVCenter);
        }
        row->addWidget(edit, spec.width > 0 ? 0 : 1);
    }
    return grid;
}

QWidget* ProfileView::makeLogoCard() {
    auto* card = makeCard(this);
    stackOf(card)->addWidget(
        new SectionHeader(QStringLiteral("Firmenlogo"), QStringLiteral("photo"), card));
    m_logoPreview = new LogoPreview(card);
    stackOf(card)->addWidget(m_logoPreview, 0, Qt::AlignHCenter);

    m_chooseLogo = new ProminentButton(QStringLiteral("Logo auswählen"), false, card);
    m_removeLogo =
        new TintedPushButton(QStringLiteral("Logo entfernen"), QString(), SystemColor::red, card);
    m_removeLogo->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 5, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_chooseLogo);
    buttons->addWidget(m_removeLogo);
    buttons->addStretch(1);
    stackOf(card)->addLayout(buttons);

    connect(m_chooseLogo, &QAbstractButton::clicked, &m_profile, &UserProfile::loadLogoFromFile);
    connect(m_removeLogo, &QAbstractButton::clicked, this,
            [this] { m_profile.setLogoData(std::nullopt); });
    m_cards.append(card);
    return card;
}

QWidget* ProfileView::makeHintCard() {
    // Blue at 10 %, no border.
    auto* card = new RoundedPanel(
        10, [](const QWidget*) { return CustomStyles::withOpacity(QColor(0, 122, 255), 0.1); },
        this);
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(10);
    auto* heading = new QLabel(QStringLiteral("Hinweis"), card);
    CustomStyles::setTextStyle(heading, TextStyle::headline);
    auto* text = new QLabel(
        QStringLiteral("Diese Daten werden auf Ihren Rechnungen verwendet. Bitte füllen Sie alle "
                       "relevanten Felder aus, um vollständige und rechtskonforme Rechnungen zu "
                       "erstellen."),
        card);
    CustomStyles::setTextStyle(text, TextStyle::subheadline);
    CustomStyles::setTextColor(text, SystemColor::secondary);
    text->setWordWrap(true);
    stack->addWidget(heading);
    stack->addWidget(text);
    return card;
}

QLineEdit* ProfileView::makeField(const QString& name, const QString& accessibleName,
                                  const QString& placeholder, QString (UserProfile::*get)() const,
                                  void (UserProfile::*set)(const QString&)) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setPlaceholderText(placeholder);
    edit->setAccessibleName(accessibleName);
    edit->setText((m_profile.*get)());
    edit->setCursorPosition(0);
    // Only the user's edits are assigned: showing a value changed elsewhere
    // writes nothing.
    connect(edit, &QLineEdit::textEdited, &m_profile,
            [this, set](const QString& text) { (m_profile.*set)(text); });
    m_fields.append({name, edit, get});
    return edit;
}

void ProfileView::refresh() {
    for (const BoundField& bound : std::as_const(m_fields)) {
        const QString value = (m_profile.*bound.get)();
        if (bound.edit->text() != value) {
            bound.edit->setText(value);
            if (!bound.edit->hasFocus()) {
                bound.edit->setCursorPosition(0); // a long IBAN shows its start
            }
        }
    }
    const std::optional<QByteArray> logo = m_profile.logoData();
    m_logoPreview->setLogo(logo);
    m_removeLogo->setVisible(logo.has_value());
}

QLineEdit* ProfileView::field(const QString& name) const {
    for (const BoundField& bound : m_fields) {
        if (bound.name == name) {
            return bound.edit;
        }
    }
    return nullptr;
}

QStringList ProfileView::fieldNames() const {
    QStringList names;
    for (const BoundField& bound : m_fields) {
        names.append(bound.name);
    }
    return names;
}
