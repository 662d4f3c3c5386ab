#include "customers/CustomerRowView.h"

#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

using CustomStyles::SystemColor;
using CustomStyles::TextStyle;

namespace {
constexpr int padding = 12;
constexpr int lineSpacing = 4;
constexpr int contactSpacing = 12;
constexpr int symbolGap = 4;
constexpr int companyGap = 8;
constexpr int cornerRadius = 8;

// Line heights of the card's fonts, measured once per application font: a
// list places a thousand cards and asks each for its height.
struct LineHeights {
    QFont base;
    int headline = 0;
    int caption = 0;
};

const LineHeights& lineHeights() {
    static LineHeights heights;
    const QFont base = QApplication::font();
    if (heights.headline == 0 || !(heights.base == base)) {
        heights.base = base;
        heights.headline = QFontMetrics(CustomStyles::font(TextStyle::headline)).height();
        heights.caption = QFontMetrics(CustomStyles::font(TextStyle::caption)).height() + 2;
    }
    return heights;
}

int headlineHeight() {
    return lineHeights().headline;
}

int captionHeight() {
    return lineHeights().caption;
}

// The text, or its start with an ellipsis when it is wider than `width`.
QString fitted(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.horizontalAdvance(text) <= width
               ? text
               : metrics.elidedText(text, Qt::ElideRight, width);
}

// A symbol and a text from `x`, cut off at `right`; returns the x after the text.
int drawItem(QPainter& painter, int x, int top, int right, int lineHeight, const QString& symbol,
             const QString& text, const QColor& ink, qreal dpr) {
    const int size = lineHeight - 2;
    if (x + size > right) {
        return x;
    }
    painter.drawPixmap(x, top + (lineHeight - size) / 2, Icons::pixmap(symbol, ink, size, dpr));
    x += size + symbolGap;
    const QFontMetrics metrics = painter.fontMetrics();
    const int width = qMin(metrics.horizontalAdvance(text), qMax(0, right - x));
    painter.setPen(ink);
    painter.drawText(QRect(x, top, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     fitted(metrics, text, width));
    return x + width;
}
} // namespace

CustomerRowView::CustomerRowView(const Customer& customer, QWidget* parent)
    : QAbstractButton(parent)
    , m_customer(customer)
    , m_lineCount(lineCount(customer)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateAccessibleText();
}

void CustomerRowView::setCustomer(const Customer& customer) {
    if (customer == m_customer) {
        return;
    }
    const int lines = lineCount(customer);
    m_customer = customer;
    updateAccessibleText();
    if (lines != m_lineCount) {
        m_lineCount = lines;
        updateGeometry();
    }
    update();
}

QString CustomerRowView::salutationText(const Customer& customer) {
    return customer.formattedSalutation();
}

std::optional<QString> CustomerRowView::companyText(const Customer& customer) {
    if (customer.company.isEmpty()) {
        return std::nullopt;
    }
    return customer.company;
}

std::optional<QString> CustomerRowView::addressLine(const Customer& customer) {
    if (customer.address.isEmpty() && customer.city.isEmpty()) {
        return std::nullopt;
    }
    // Nothing is trimmed: a street alone reads "Street,  ", a town alone " Town".
    QString line = customer.address;
    if (!customer.address.isEmpty()) {
        line += QStringLiteral(", ");
    }
    return line + customer.postalCode + QLatin1Char(' ') + customer.city;
}

std::optional<QString> CustomerRowView::emailText(const Customer& customer) {
    if (customer.email.isEmpty()) {
        return std::nullopt;
    }
    return customer.email;
}

std::optional<QString> CustomerRowView::phoneText(const Customer& customer) {
    if (customer.phone.isEmpty()) {
        return std::nullopt;
    }
    return customer.phone;
}

int CustomerRowView::lineCount(const Customer& customer) {
    int lines = 1;
    if (addressLine(customer)) {
        ++lines;
    }
    if (emailText(customer) || phoneText(customer)) {
        ++lines;
    }
    return lines;
}

QSize CustomerRowView::sizeHint() const {
    const int height =
        padding * 2 + headlineHeight() + (m_lineCount - 1) * (lineSpacing + captionHeight());
    return {300, height};
}

QSize CustomerRowView::minimumSizeHint() const {
    return {padding * 4, sizeHint().height()};
}

void CustomerRowView::updateAccessibleText() {
    QStringList parts;
    for (const std::optional<QString>& part :
         {std::optional<QString>(salutationText(m_customer)), companyText(m_customer),
          addressLine(m_customer), emailText(m_customer), phoneText(m_customer)}) {
        if (part && !part->trimmed().isEmpty()) {
            parts << part->trimmed();
        }
    }
    setAccessibleName(parts.join(QStringLiteral(", ")));
}

void CustomerRowView::keyPressEvent(QKeyEvent* event) {
    // Return on a focused card opens it, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CustomerRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    QColor fill = CustomStyles::withOpacity(CustomStyles::color(this, SystemColor::textBackground),
                                            isDown() ? 0.6 : 0.3);
    painter.fillPath(background, fill);
    CustomStyles::drawFocusRing(painter, this, QRectF(rect()), cornerRadius - 1, 2);

    const qreal dpr = devicePixelRatioF();
    const QColor primary = CustomStyles::color(this, SystemColor::primary);
    const QColor secondary = CustomStyles::color(this, SystemColor::secondary);
    const int left = padding;
    const int right = width() - padding;
    const int available = qMax(0, right - left);
    int top = padding;

    // Line 1: the salutation, and the company at the right end. Each may take
    // what the other leaves, and at least half of the line.
    const QFont headline = CustomStyles::font(TextStyle::headline);
    const QFont subheadline = CustomStyles::font(TextStyle::subheadline);
    const QFontMetrics headlineMetrics(headline);
    const QFontMetrics subheadlineMetrics(subheadline);
    const int lineHeight = headlineMetrics.height();
    const QString salutation = salutationText(m_customer);
    const std::optional<QString> company = companyText(m_customer);
    int companyWidth = 0;
    if (company) {
        const int wanted = subheadlineMetrics.horizontalAdvance(*company);
        const int salutationWanted = headlineMetrics.horizontalAdvance(salutation);
        companyWidth = qMin(wanted, qMax(available / 2, available - salutationWanted - companyGap));
        painter.setFont(subheadline);
        painter.setPen(secondary);
        painter.drawText(QRect(right - companyWidth, top, companyWidth, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         fitted(subheadlineMetrics, *company, companyWidth));
    }
    const int salutationWidth = qMax(0, available - (company ? companyWidth + companyGap : 0));
    painter.setFont(headline);
    painter.setPen(primary);
    painter.drawText(QRect(left, top, salutationWidth, lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     fitted(headlineMetrics, salutation, salutationWidth));
    top += lineHeight + lineSpacing;

    painter.setFont(CustomStyles::font(TextStyle::caption));
    const int captionLine = captionHeight();
    if (const std::optional<QString> address = addressLine(m_customer)) {
        drawItem(painter, left, top, right, captionLine, QStringLiteral("location"), *address,
                 secondary, dpr);
        top += captionLine + lineSpacing;
    }
    const std::optional<QString> email = emailText(m_customer);
    const std::optional<QString> phone = phoneText(m_customer);
    if (email || phone) {
        int x = left;
        if (email) {
            // The telephone number keeps its room; a long e-mail address gives way.
            const int phoneWidth = phone ? captionLine + symbolGap +
                                               painter.fontMetrics().horizontalAdvance(*phone) +
                                               contactSpacing
                                         : 0;
            x = drawItem(painter, x, top, qMax(x, right - phoneWidth), captionLine,
                         QStringLiteral("envelope"), *email, secondary, dpr) +
                contactSpacing;
        }
        if (phone) {
            drawItem(painter, x, top, right, captionLine, QStringLiteral("phone"), *phone,
                     secondary, dpr);
        }
    }
}
