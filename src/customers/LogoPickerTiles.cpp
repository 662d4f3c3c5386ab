#include "customers/LogoPickerTiles.h"

#include "ui/CustomStyles.h"
#include "ui/Icons.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextLayout>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr int margin = 5;
constexpr int box = 100;
constexpr int symbol = 40;
constexpr int thumbnail = 80;
constexpr int nameSpacing = 6;
constexpr qreal radius = 8;
QColor accent() {
    return CustomStyles::color(QApplication::palette(), CustomStyles::SystemColor::accent);
}

QFont captionFont() {
    return CustomStyles::font(CustomStyles::TextStyle::caption);
}

// The shared symbol when the icon table has it, else the style's own.
QIcon symbolIcon(const char* symbol, const QColor& color, QStyle::StandardPixmap fallback) {
    const QString name = QLatin1String(symbol);
    if (!Icons::fileFor(name).isEmpty()) {
        return Icons::icon(name, color, symbol == QLatin1String("arrow.up") ? 20 : 40);
    }
    return QApplication::style()->standardIcon(fallback);
}

// Up to two centred lines; the rest of a long name is elided on the second.
void drawName(QPainter* painter, const QRect& rect, const QString& name, const QColor& color) {
    const QFont font = captionFont();
    const QFontMetricsF metrics(font);
    QTextLayout layout(name, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (int i = 0; i < 2; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(rect.width());
        if (i == 1) {
            lines << metrics.elidedText(name.mid(line.textStart()), Qt::ElideRight, rect.width());
        } else {
            lines << name.mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    painter->setFont(font);
    painter->setPen(color);
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF lineRect(rect.left(), rect.top() + i * metrics.lineSpacing(), rect.width(),
                              metrics.lineSpacing());
        painter->drawText(lineRect, Qt::AlignHCenter | Qt::AlignTop, lines[i]);
    }
}

} // namespace

LogoTileModel::LogoTileModel(QObject* parent)
    : QAbstractListModel(parent) {}

void LogoTileModel::setEntries(const QList<LogoPickerView::Entry>& entries) {
    if (entries == m_entries) {
        return;
    }
    beginResetModel();
    m_entries = entries;
    m_thumbnails.clear();
    m_pending.clear();
    ++m_generation;
    endResetModel();
}

void LogoTileModel::setSelectedPath(const std::optional<QString>& path) {
    if (path == m_selectedPath) {
        return;
    }
    m_selectedPath = path;
    if (!m_entries.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1), {SelectedRole});
    }
}

int LogoTileModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant LogoTileModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) {
        return {};
    }
    const LogoPickerView::Entry& entry = m_entries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry.name;
    case PathRole:
        return entry.path;
    case IsDirectoryRole:
        return entry.isDirectory;
    case SelectedRole:
        return m_selectedPath && *m_selectedPath == entry.path;
    case ThumbnailRole: {
        if (entry.isDirectory) {
            return {};
        }
        const auto it = m_thumbnails.constFind(entry.path);
        if (it != m_thumbnails.cend()) {
            return it->isNull() ? QVariant() : QVariant(*it);
        }
        requestThumbnail(entry.path);
        return {};
    }
    default:
        return {};
    }
}

void LogoTileModel::requestThumbnail(const QString& path) const {
    if (m_pending.contains(path)) {
        return;
    }
    m_pending.insert(path);
    auto* self = const_cast<LogoTileModel*>(this);
    auto* watcher = new QFutureWatcher<QImage>(self);
    const quint64 generation = m_generation;
    connect(watcher, &QFutureWatcherBase::finished, self, [self, watcher, generation, path] {
        watcher->deleteLater();
        self->takeThumbnail(generation, path, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                         &LogoPickerView::loadThumbnail, path, thumbnailBox()));
}

void LogoTileModel::takeThumbnail(quint64 generation, const QString& path, const QImage& image) {
    if (generation != m_generation) {
        return; // made for entries that are gone
    }
    m_pending.remove(path);
    m_thumbnails.insert(path, image);
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].path == path) {
            Q_EMIT dataChanged(index(row), index(row), {ThumbnailRole});
            break;
        }
    }
}

LogoTileDelegate::LogoTileDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_folderIcon(symbolIcon("folder", accent(), QStyle::SP_DirIcon))
    , m_fileIcon(symbolIcon(
          "doc", CustomStyles::color(QApplication::palette(), CustomStyles::SystemColor::secondary),
          QStyle::SP_FileIcon)) {}

QIcon LogoTileDelegate::upIcon() {
    return symbolIcon(
        "arrow.up",
        CustomStyles::color(QApplication::palette(), CustomStyles::SystemColor::primary),
        QStyle::SP_ArrowUp);
}

QSize LogoTileDelegate::tileSize() {
    const QFontMetrics metrics(captionFont());
    return QSize(box + 2 * margin, margin + box + nameSpacing + 2 * metrics.lineSpacing() + margin);
}

QSize LogoTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return tileSize();
}

void LogoTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QRect tile(QPoint(), tileSize());
    tile.moveCenter(option.rect.center());
    tile.moveTop(option.rect.top());
    const bool selected = index.data(LogoTileModel::SelectedRole).toBool();

    QPainterPath clip;
    clip.addRoundedRect(tile, radius, radius);
    painter->setClipPath(clip);
    if (selected) {
        QColor background = accent();
        background.setAlphaF(0.1);
        painter->fillRect(tile, background);
    }
    const QRect boxRect(tile.left() + margin, tile.top() + margin, box, box);
    if (selected) {
        QColor fill = accent();
        fill.setAlphaF(0.2);
        QPainterPath rounded;
        rounded.addRoundedRect(boxRect, radius, radius);
        painter->fillPath(rounded, fill);
    }

    const bool isDirectory = index.data(LogoTileModel::IsDirectoryRole).toBool();
    const QVariant thumbnailValue =
        isDirectory ? QVariant() : index.data(LogoTileModel::ThumbnailRole);
    if (!isDirectory && thumbnailValue.canConvert<QImage>() && !thumbnailValue.isNull()) {
        const QImage image = thumbnailValue.value<QImage>();
        QSize size = image.size().scaled(QSize(thumbnail, thumbnail), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(boxRect.center());
        painter->drawImage(target, image);
    } else {
        QRect target(0, 0, symbol, symbol);
        target.moveCenter(boxRect.center());
        (isDirectory ? m_folderIcon : m_fileIcon).paint(painter, target);
    }

    const QRect nameRect(tile.left() + margin, boxRect.bottom() + 1 + nameSpacing, box,
                         tile.bottom() - boxRect.bottom() - nameSpacing - margin);
    drawName(painter, nameRect, index.data(Qt::DisplayRole).toString(),
             option.palette.color(QPalette::Text));
    painter->setClipping(false);
    // As Qt's own views: only once the keyboard moved the focus.
    if ((option.state & QStyle::State_HasFocus) &&
        (option.state & QStyle::State_KeyboardFocusChange)) {
        QPen pen(option.palette.color(QPalette::Highlight), 1.5);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(tile).adjusted(1, 1, -1, -1), radius, radius);
    }
    painter->restore();
}
