#pragma once

#include "customers/LogoPickerView.h"

#include <QAbstractListModel>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QStyledItemDelegate>
#include <optional>

// The entries of the folder shown, with thumbnails made on the thread pool the
// first time a tile asks for one (that is, when it scrolls into view).
class LogoTileModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PathRole = Qt::UserRole + 1, IsDirectoryRole, ThumbnailRole, SelectedRole };

    explicit LogoTileModel(QObject* parent = nullptr);

    // Keeps the thumbnails when the entries did not change.
    void setEntries(const QList<LogoPickerView::Entry>& entries);
    void setSelectedPath(const std::optional<QString>& path);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Thumbnails are decoded at this size (twice the 80-point tile image).
    static QSize thumbnailBox() { return QSize(160, 160); }

private:
    void requestThumbnail(const QString& path) const;
    void takeThumbnail(quint64 generation, const QString& path, const QImage& image);

    QList<LogoPickerView::Entry> m_entries;
    std::optional<QString> m_selectedPath;
    // Thumbnails of the current entries (a null image: none could be made).
    mutable QHash<QString, QImage> m_thumbnails;
    mutable QSet<QString> m_pending;
    quint64 m_generation = 0;
};

// Paints one tile: a 100 x 100 box with the folder or document symbol or the
// thumbnail, and the name in at most two lines below it.
class LogoTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LogoTileDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static QSize tileSize();
    // The symbol of the up button.
    static QIcon upIcon();

private:
    QIcon m_folderIcon;
    QIcon m_fileIcon;
};
