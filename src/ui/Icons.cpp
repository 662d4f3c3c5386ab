#include "ui/Icons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

struct SymbolFile {
    const char* symbol;
    const char* file;
};

// Symbol name -> vendored file (Tabler Icons, MIT; see resources/icons/tabler/LICENSE).
constexpr SymbolFile symbolFiles[] = {
    {"timer", "stopwatch-outline"},
    {"chart.bar.xaxis", "chart-histogram-outline"},
    {"person.fill", "user-filled"},
    {"gearshape.fill", "settings-filled"},
    {"clock.circle.fill", "clock-filled"},
    {"chart.bar.fill", "chart-bar-outline"},
    {"plus.circle.fill", "circle-plus-filled"},
    {"trash", "trash-outline"},
    {"xmark.circle.fill", "circle-x-filled"},
    {"play.fill", "player-play-filled"},
    {"pause.fill", "player-pause-filled"},
    {"stop.fill", "player-stop-filled"},
    {"clock", "clock-outline"},
    {"clock.fill", "clock-filled"},
    {"eurosign", "currency-euro-outline"},
    {"arrow.down.doc", "file-download-outline"},
    {"doc.text", "file-text-outline"},
    {"person.crop.circle", "user-circle-outline"},
    {"archivebox", "archive-outline"},
    {"chevron.right.circle.fill", "circle-chevron-right-filled"},
    {"paintbrush", "brush-outline"},
    {"arrow.up", "arrow-up-outline"},
    {"folder", "folder-outline"},
    {"doc", "file-outline"},
    {"plus", "plus-outline"},
    {"xmark.circle", "circle-x-outline"},
    {"person.crop.circle.badge.questionmark", "user-question-outline"},
    {"location", "location-outline"},
    {"envelope", "mail-outline"},
    {"phone", "phone-outline"},
    {"photo", "photo-outline"},
    {"banknote", "cash-banknote-outline"},
    {"archivebox.fill", "archive-filled"},
    {"calendar", "calendar-outline"},
    {"chevron.right", "chevron-right-outline"},
    {"chevron.down", "chevron-down-outline"},
    {"text.badge.checkmark", "list-check-outline"},
    {"square.and.arrow.down", "download-outline"},
    {"chevron.left", "chevron-left-outline"},
    {"circle.fill", "circle-filled"},
    {"circle", "circle-outline"},
    {"app.fill", "square-rounded-filled"},
};

const QByteArray& svgSource(const QString& path) {
    static QHash<QString, QByteArray> sources;
    auto it = sources.find(path);
    if (it == sources.end()) {
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
        }
        it = sources.insert(path, bytes);
    }
    return it.value();
}

} // namespace

namespace Icons {

QString fileFor(const QString& symbol) {
    for (const SymbolFile& entry : symbolFiles) {
        if (symbol == QLatin1String(entry.symbol)) {
            return QStringLiteral(":/icons/tabler/%1.svg").arg(QLatin1String(entry.file));
        }
    }
    return {};
}

QStringList symbols() {
    QStringList names;
    for (const SymbolFile& entry : symbolFiles) {
        names.append(QLatin1String(entry.symbol));
    }
    return names;
}

QPixmap pixmap(const QString& symbol, const QColor& color, int size, qreal devicePixelRatio,
               bool bold) {
    const int device = qMax(1, qRound(size * devicePixelRatio));
    const QString key = QStringLiteral("symbol:%1:%2:%3:%4:%5")
                            .arg(symbol, color.name(QColor::HexArgb))
                            .arg(device)
                            .arg(devicePixelRatio)
                            .arg(bold ? 1 : 0);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        return cached;
    }
    QPixmap result(device, device);
    result.fill(Qt::transparent);
    const QString path = fileFor(symbol);
    if (!path.isEmpty()) {
        QByteArray svg = svgSource(path);
        svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
        if (bold) {
            svg.replace("stroke-width=\"2\"", "stroke-width=\"2.6\"");
        }
        QSvgRenderer renderer(svg);
        QPainter painter(&result);
        painter.setOpacity(color.alphaF());
        renderer.render(&painter, QRectF(0, 0, device, device));
    }
    result.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, result);
    return result;
}

QIcon icon(const QString& symbol, const QColor& color, int size) {
    QIcon result;
    result.addPixmap(pixmap(symbol, color, size, 1.0));
    result.addPixmap(pixmap(symbol, color, size, 2.0));
    return result;
}

QIcon applicationIcon() {
    return QIcon(QStringLiteral(":/icons/plumewarden.svg"));
}

} // namespace Icons

SymbolView::SymbolView(const QString& symbol, int size, CustomStyles::SystemColor color,
                       QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_size(size)
    , m_color(color) {
    setFixedSize(size, size);
}

void SymbolView::setSymbol(const QString& symbol) {
    if (symbol != m_symbol) {
        m_symbol = symbol;
        update();
    }
}

void SymbolView::setColor(CustomStyles::SystemColor color) {
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void SymbolView::setOpacity(double opacity) {
    m_opacity = opacity;
    update();
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor tint = CustomStyles::withOpacity(CustomStyles::color(this, m_color), m_opacity);
    if (!isEnabled()) {
        tint = CustomStyles::withOpacity(tint, 0.5);
    }
    const QPixmap image = Icons::pixmap(m_symbol, tint, m_size, devicePixelRatioF());
    painter.drawPixmap(QPoint((width() - m_size) / 2, (height() - m_size) / 2), image);
}

SymbolButton::SymbolButton(const QString& symbol, int symbolSize, CustomStyles::SystemColor color,
                           QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_frame(symbolSize + 8)
    , m_color(color) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(m_frame, m_frame);
}

void SymbolButton::setSymbol(const QString& symbol) {
    if (symbol != m_symbol) {
        m_symbol = symbol;
        update();
    }
}

void SymbolButton::setColor(CustomStyles::SystemColor color) {
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void SymbolButton::setOpacity(double opacity) {
    m_opacity = opacity;
    update();
}

void SymbolButton::setFrameSize(int size) {
    m_frame = size;
    setFixedSize(size, size);
}

void SymbolButton::setToolTipText(const QString& text) {
    setToolTip(text);
    setAccessibleName(text);
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    double opacity = m_opacity;
    if (!isEnabled()) {
        opacity *= 0.4;
    } else if (isDown()) {
        opacity *= 0.6;
    }
    const QColor tint = CustomStyles::withOpacity(CustomStyles::color(this, m_color), opacity);
    const QPixmap image = Icons::pixmap(m_symbol, tint, m_symbolSize, devicePixelRatioF());
    painter.drawPixmap(QPoint((width() - m_symbolSize) / 2, (height() - m_symbolSize) / 2), image);
    CustomStyles::drawFocusRing(painter, this, QRectF(rect()), 4);
}
