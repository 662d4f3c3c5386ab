#include "customers/ProfileView.h"

#include "customers/UserProfile.h"
#include "platform/Images.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"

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

const QColor grey(142, 142, 147);

// A card of the form: white in the light scheme, black at 20 % in the dark
// one, with a thin grey border, corners of radius 10.
class ProfileCard : public QWidget {
public:
    explicit ProfileCard(QWidget* parent)
        : QWidget(parent) {
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(16, 16, 16, 16);
        stack->setSpacing(15);
    }
    QVBoxLayout* stack() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = CustomStyles::isDark(palette());
        painter.setBrush(dark ? QColor(0, 0, 0, 51) : QColor(Qt::white));
        painter.setPen(QPen(CustomStyles::withOpacity(grey, 0.2), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

// The hint below the cards: blue at 10 %, no border.
class HintCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CustomStyles::withOpacity(QColor(0, 122, 255), 0.1));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

QGridLayout* makeGrid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(15);
    grid->setColumnStretch(1, 1);
    return grid;
}

void addGridRow(QGridLayout* grid, QWidget* parent, const QString& label, QWidget* input) {
    const int row = grid->rowCount();
    auto* text = new QLabel(label, parent);
    CustomStyles::setTextStyle(text, TextStyle::body);
    grid->addWidget(text, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(input, row, 1, Qt::AlignVCenter);
}

void addGridRow(QGridLayout* grid, QWidget* parent, const QString& label, QLayout* inputs) {
    const int row = grid->rowCount();
    auto* text = new QLabel(label, parent);
    CustomStyles::setTextStyle(text, TextStyle::body);
    grid->addWidget(text, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addLayout(inputs, row, 1, Qt::AlignVCenter);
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
    , m_scrollArea(new QScrollArea(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scrollArea);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

    auto* contact = new ProfileCard(content);
    contact->stack()->addWidget(
        new SectionHeader(QStringLiteral("Kontaktdaten"), QStringLiteral("person.fill"), contact));
    QGridLayout* contactGrid = makeGrid();
    const auto row = [&](QGridLayout* grid, QWidget* card, const QString& label,
                         const QString& name, const QString& placeholder,
                         QString (UserProfile::*get)() const,
                         void (UserProfile::*set)(const QString&)) {
        QLineEdit* edit = makeField(name, label, placeholder, get, set);
        edit->setParent(card);
        addGridRow(grid, card, label, edit);
    };
    row(contactGrid, contact, QStringLiteral("Firma"), QStringLiteral("companyName"),
        QStringLiteral("Ihre Firma GmbH"), &UserProfile::companyName, &UserProfile::setCompanyName);
    row(contactGrid, contact, QStringLiteral("Name"), QStringLiteral("fullName"),
        QStringLiteral("Max Mustermann"), &UserProfile::fullName, &UserProfile::setFullName);
    row(contactGrid, contact, QStringLiteral("Adresse"), QStringLiteral("address"),
        QStringLiteral("Musterstraße 123"), &UserProfile::address, &UserProfile::setAddress);
    {
        QLineEdit* postal =
            makeField(QStringLiteral("postalCode"), QStringLiteral("PLZ"), QStringLiteral("12345"),
                      &UserProfile::postalCode, &UserProfile::setPostalCode);
        QLineEdit* city =
            makeField(QStringLiteral("city"), QStringLiteral("Ort"), QStringLiteral("Musterstadt"),
                      &UserProfile::city, &UserProfile::setCity);
        postal->setParent(contact);
        city->setParent(contact);
        postal->setFixedWidth(80);
        auto* inputs = new QHBoxLayout;
        inputs->setSpacing(10);
        inputs->addWidget(postal);
        inputs->addWidget(city, 1);
        addGridRow(contactGrid, contact, QStringLiteral("PLZ & Ort"), inputs);
    }
    row(contactGrid, contact, QStringLiteral("Land"), QStringLiteral("country"),
        QStringLiteral("Deutschland"), &UserProfile::country, &UserProfile::setCountry);
    row(contactGrid, contact, QStringLiteral("Telefon"), QStringLiteral("phone"),
        QStringLiteral("+49 123 456789"), &UserProfile::phone, &UserProfile::setPhone);
    row(contactGrid, contact, QStringLiteral("E-Mail"), QStringLiteral("email"),
        QStringLiteral("info@example.com"), &UserProfile::email, &UserProfile::setEmail);
    row(contactGrid, contact, QStringLiteral("Website"), QStringLiteral("website"),
        QStringLiteral("www.example.com"), &UserProfile::website, &UserProfile::setWebsite);
    contact->stack()->addLayout(contactGrid);
    stack->addWidget(contact);
    m_cards.append(contact);

    auto* tax = new ProfileCard(content);
    tax->stack()->addWidget(new SectionHeader(QStringLiteral("Steuer- und Bankdaten"),
                                              QStringLiteral("banknote"), tax));
    QGridLayout* taxGrid = makeGrid();
    row(taxGrid, tax, QStringLiteral("Steuernummer"), QStringLiteral("taxId"),
        QStringLiteral("123/456/78901"), &UserProfile::taxId, &UserProfile::setTaxId);
    row(taxGrid, tax, QStringLiteral("Finanzamt"), QStringLiteral("taxOffice"),
        QStringLiteral("Finanzamt Musterstadt"), &UserProfile::taxOffice,
        &UserProfile::setTaxOffice);
    row(taxGrid, tax, QStringLiteral("USt-IdNr."), QStringLiteral("vatId"),
        QStringLiteral("DE123456789"), &UserProfile::vatId, &UserProfile::setVatId);
    row(taxGrid, tax, QStringLiteral("Bank"), QStringLiteral("bankName"),
        QStringLiteral("Musterbank"), &UserProfile::bankName, &UserProfile::setBankName);
    row(taxGrid, tax, QStringLiteral("IBAN"), QStringLiteral("iban"),
        QStringLiteral("DE89 3704 0044 0532 0130 00"), &UserProfile::iban, &UserProfile::setIban);
    row(taxGrid, tax, QStringLiteral("BIC"), QStringLiteral("bic"), QStringLiteral("MUSTERDEXXX"),
        &UserProfile::bic, &UserProfile::setBic);
    tax->stack()->addLayout(taxGrid);
    stack->addWidget(tax);
    m_cards.append(tax);

    stack->addWidget(makeHintCard());
    stack->addStretch(1);
    m_scrollArea->setWidget(content);

    connect(&m_profile, &UserProfile::changed, this, &ProfileView::refresh);
    refresh();
}

QWidget* ProfileView::makeLogoCard() {
    auto* card = new ProfileCard(this);
    card->stack()->addWidget(
        new SectionHeader(QStringLiteral("Firmenlogo"), QStringLiteral("photo"), card));
    m_logoPreview = new LogoPreview(card);
    card->stack()->addWidget(m_logoPreview, 0, Qt::AlignHCenter);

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
    card->stack()->addLayout(buttons);

    connect(m_chooseLogo, &QAbstractButton::clicked, &m_profile, &UserProfile::loadLogoFromFile);
    connect(m_removeLogo, &QAbstractButton::clicked, this,
            [this] { m_profile.setLogoData(std::nullopt); });
    m_cards.append(card);
    return card;
}

QWidget* ProfileView::makeHintCard() {
    auto* card = new HintCard(this);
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
