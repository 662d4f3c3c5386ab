#include "autotracking/DailyUsageDetailView.h"

#include "platform/Formatting.h"
#include "platform/Images.h"
#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

using CustomStyles::SystemColor;

namespace {

constexpr int inset = 16;
constexpr int iconSize = 16;
constexpr int iconArea = 24;
constexpr int minimumDurationWidth = 100;
constexpr int rowSpacing = 8;

QFont rowFont(QFont::Weight weight = QFont::Normal) {
    QFont font = CustomStyles::font(CustomStyles::TextStyle::body, weight);
    font.setPixelSize(13);
    return font;
}

// The icon as an image, fitted into twice the drawn size (sharp on HiDPI);
// a null image when the bytes are no image.
QImage decodeIcon(const std::optional<QByteArray>& bytes) {
    if (!bytes || bytes->isEmpty()) {
        return {};
    }
    QByteArray data = *bytes;
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    Images::prepareReader(reader);
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    const int largest = 2 * iconSize;
    if (image.width() > largest || image.height() > largest) {
        image = image.scaled(largest, largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

// A horizontal line of one pixel, grey at some opacity.
class Rule : public QWidget {
public:
    Rule(double opacity, QWidget* parent)
        : QWidget(parent)
        , m_opacity(opacity) {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(
            rect(), CustomStyles::withOpacity(CustomStyles::tint(this, CustomStyles::Tint::gray),
                                              m_opacity));
    }

private:
    double m_opacity;
};

} // namespace

AppUsageDetailRow::AppUsageDetailRow(const QString& appName, double duration,
                                     const std::optional<QByteArray>& iconData, bool striped,
                                     QWidget* parent)
    : QWidget(parent)
    , m_appName(appName)
    , m_duration(duration)
    , m_durationText(DailyUsageDetailView::formattedDuration(duration))
    , m_icon(decodeIcon(iconData))
    , m_striped(striped)
    , m_durationWidth(minimumDurationWidth) {
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_appName + QStringLiteral(", ") + m_durationText);
}

void AppUsageDetailRow::setDurationWidth(int width) {
    m_durationWidth = width;
    update();
}

void AppUsageDetailRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_striped) {
        painter.fillRect(rect(), CustomStyles::withOpacity(
                                     CustomStyles::tint(this, CustomStyles::Tint::gray), 0.05));
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect iconRect((iconArea - iconSize) / 2, (height() - iconSize) / 2, iconSize, iconSize);
    if (m_icon.isNull()) {
        painter.drawPixmap(iconRect.topLeft(),
                           Icons::pixmap(QStringLiteral("app.fill"),
                                         CustomStyles::color(this, SystemColor::secondary),
                                         iconSize, devicePixelRatioF()));
    } else {
        const QSize fitted = m_icon.size().scaled(iconRect.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), fitted);
        target.moveCenter(iconRect.center());
        painter.drawImage(target, m_icon);
    }

    const int durationLeft = width() - m_durationWidth;
    const int nameLeft = iconArea + rowSpacing;
    const QRect nameRect(nameLeft, 0, qMax(0, durationLeft - rowSpacing - nameLeft), height());
    const QRect durationRect(durationLeft, 0, m_durationWidth, height());
    painter.setFont(rowFont());
    painter.setPen(CustomStyles::color(this, SystemColor::primary));
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_appName, Qt::ElideRight, nameRect.width()));
    painter.setPen(CustomStyles::color(this, SystemColor::secondary));
    painter.drawText(durationRect, Qt::AlignRight | Qt::AlignVCenter, m_durationText);
}

QList<DailyUsageDetailView::Row> DailyUsageDetailView::rowsOf(const DailyAppUsage& day) {
    // The icon of the first session of each name, even when it has none.
    QHash<QString, std::optional<QByteArray>> firstIcons;
    for (const AppUsageSession& session : day.sessions) {
        if (!firstIcons.contains(session.appName)) {
            firstIcons.insert(session.appName, session.iconData);
        }
    }
    QList<Row> rows;
    const QMap<QString, double> durations = day.durationByApp();
    for (auto it = durations.cbegin(); it != durations.cend(); ++it) {
        rows.append(Row{it.key(), it.value(), firstIcons.value(it.key())});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.duration > b.duration; });
    return rows;
}

QString DailyUsageDetailView::formattedTotal(double seconds) {
    return QStringLiteral("Gesamtzeit: ") +
           Formatting::durationInUnits(seconds, Formatting::Units::HoursMinutes,
                                       Formatting::UnitsStyle::Abbreviated, false)
               .value_or(QStringLiteral("--"));
}

QString DailyUsageDetailView::formattedDuration(double seconds) {
    return Formatting::durationInUnits(seconds, Formatting::Units::HoursMinutesSeconds,
                                       Formatting::UnitsStyle::Abbreviated, true)
        .value_or(QStringLiteral("--"));
}

DailyUsageDetailView::DailyUsageDetailView(DailyAppUsage dailyUsage, QWidget* parent)
    : QWidget(parent)
    , m_dailyUsage(std::move(dailyUsage))
    , m_total(new QLabel(this))
    , m_scroll(new QScrollArea(this)) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, inset);
    stack->setSpacing(16);

    auto* totalRow = new QHBoxLayout;
    totalRow->setContentsMargins(inset, 8, inset, 0);
    CustomStyles::setTextStyle(m_total, CustomStyles::TextStyle::headline);
    m_total->setText(formattedTotal(m_dailyUsage.totalDuration()));
    totalRow->addWidget(m_total);
    totalRow->addStretch();
    stack->addLayout(totalRow);

    stack->addWidget(new Rule(0.35, this));

    auto* heads = new QHBoxLayout;
    heads->setContentsMargins(inset + iconArea, 0, inset, 0);
    heads->setSpacing(rowSpacing);
    auto* appHead = new QLabel(QStringLiteral("Anwendung"), this);
    auto* durationHead = new QLabel(QStringLiteral("Dauer"), this);
    for (QLabel* head : {appHead, durationHead}) {
        head->setFont(rowFont(QFont::Medium));
    }
    appHead->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    durationHead->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heads->addWidget(appHead, 1);
    heads->addWidget(durationHead);
    stack->addLayout(heads);

    auto* ruleRow = new QHBoxLayout;
    ruleRow->setContentsMargins(inset, 0, inset, 0);
    ruleRow->addWidget(new Rule(0.3, this));
    stack->addLayout(ruleRow);

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    const QList<Row> rows = rowsOf(m_dailyUsage);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto* row = new AppUsageDetailRow(rows[i].appName, rows[i].duration, rows[i].iconData,
                                          i % 2 == 1, content);
        list->addWidget(row);
        m_rows.append(row);
    }
    // The unit words of some languages are longer than the column's 100 pixels.
    int durationWidth = minimumDurationWidth;
    const QFontMetrics metrics(rowFont());
    for (const AppUsageDetailRow* row : std::as_const(m_rows)) {
        durationWidth = qMax(durationWidth, metrics.horizontalAdvance(row->durationText()) + 2);
    }
    durationHead->setFixedWidth(durationWidth);
    for (AppUsageDetailRow* row : std::as_const(m_rows)) {
        row->setDurationWidth(durationWidth);
    }
    list->addStretch();
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* scrollRow = new QHBoxLayout;
    scrollRow->setContentsMargins(inset, 0, inset, 0);
    scrollRow->addWidget(m_scroll);
    stack->addLayout(scrollRow, 1);
}
