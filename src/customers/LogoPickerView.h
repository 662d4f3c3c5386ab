#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class LogoTileModel;
class OneLineLabel;

// The in-app image browser that picks the logo: one folder at a time as a grid
// of tiles, folders first, then image files. The confirmed image is reduced to
// at most 800 on its longer side and handed over as PNG bytes. Listing folders
// and making thumbnails happen off the main thread; all state changes here.
class LogoPickerView : public QWidget {
    Q_OBJECT
public:
    using Delivery = std::function<void(const QByteArray&)>;

    // Calls `onImageSelected` on the main thread, at most once per "Auswählen".
    explicit LogoPickerView(Delivery onImageSelected, QWidget* parent = nullptr);
    ~LogoPickerView() override;

    struct Entry {
        QString path;
        QString name;
        bool isDirectory = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Listing {
        QList<Entry> entries;
        std::optional<QString> error;
    };

    // The Pictures folder, else Documents, else the home folder.
    static QString startFolder();
    // "jpg", "jpeg", "png", "gif", "tiff", "bmp" after the last full stop, any case.
    static bool isImageFileName(const QString& name);
    // "/" and the folders directly below it.
    static bool isRootDirectory(const QString& path);
    // Hidden entries skipped; folders and image files kept; folders first, then
    // names in the user's collation (case-insensitive, digits by value).
    static Listing listFolder(const QString& path);
    // The size the confirmed image is reduced to (fractions kept); unchanged
    // when neither side exceeds 800.
    static QSizeF reducedSize(const QSizeF& size);
    // reducedSize in whole pixels (the nearest).
    static QSize reducedPixelSize(const QSize& size);
    // PNG of the reduced image, else PNG at its own size, else the file's own
    // bytes, else empty bytes.
    static QByteArray processImage(const QImage& image, const QString& filePath);
    // The image of a picked file, decoded at its reduced size; null when it
    // cannot be loaded (no image, or too large a source).
    static QImage loadImage(const QString& path);
    // A thumbnail decoded at (about) `box`, within Qt's allocation limit.
    static QImage loadThumbnail(const QString& path, const QSize& box);

    // What the buttons and tiles call.
    void loadDirectoryContents();
    void navigateUp();
    void handleSelection(const QString& path);
    void confirm();

    QString currentPath() const { return m_currentPath; }
    const QList<Entry>& directoryContents() const { return m_directoryContents; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    // The file of the selected image; nothing while no image is selected.
    std::optional<QString> selectedImagePath() const;

    // Tests: replaces the listing job (it still runs on the thread pool).
    using FolderLister = std::function<Listing(const QString&)>;
    static void setFolderListerForTesting(FolderLister lister);

Q_SIGNALS:
    // "Abbrechen", or the end of a confirmed choice: the window should close.
    void dismissRequested();
    // After a listing's result or error has been taken over.
    void contentsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Selection {
        QImage image;
        QString path;
    };

    void buildUi();
    void applyListing(const Listing& listing);
    void refresh();

    Delivery m_onImageSelected;
    std::optional<Selection> m_selectedImage;
    QString m_currentPath;
    QList<Entry> m_directoryContents;
    std::optional<QString> m_errorMessage;
    bool m_isLoading = false;
    // Only the newest listing's result is taken over; older ones arrive late.
    quint64 m_listingGeneration = 0;

    QPushButton* m_upButton = nullptr;
    OneLineLabel* m_folderName = nullptr;
    QStackedWidget* m_middle = nullptr;
    QListView* m_grid = nullptr;
    LogoTileModel* m_model = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_chooseButton = nullptr;
};
