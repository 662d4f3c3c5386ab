#include "customers/LogoPickerView.h"

#include "customers/LogoPickerTiles.h"
#include "ui/CustomStyles.h"
#include "ui/OneLineLabel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <sys/stat.h>

namespace {

constexpr int standardMargin = 10;
constexpr int rowSpacing = 10;
constexpr int minimumColumnWidth = 100;
constexpr int previewHeight = 100;

LogoPickerView::FolderLister& testLister() {
    static LogoPickerView::FolderLister lister;
    return lister;
}

// A bar on grey at 10 % opacity (header and footer).
class TintedBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128, 26));
    }
};

// A grid whose columns share the width: as many of at least 100 points as fit.
class TileGrid : public QListView {
public:
    explicit TileGrid(QWidget* parent)
        : QListView(parent) {
        setViewportMargins(standardMargin, standardMargin, standardMargin, standardMargin);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        adjustGrid();
    }

public:
    void adjustGrid() {
        const QSize tile = LogoTileDelegate::tileSize();
        const int available = std::max(1, viewport()->width());
        const int columns = std::max(1, available / std::max(minimumColumnWidth, tile.width()));
        const int width = std::max(tile.width(), available / columns);
        const QSize grid(width, tile.height() + rowSpacing);
        if (gridSize() != grid) {
            setGridSize(grid);
        }
    }
};

} // namespace

LogoPickerView::LogoPickerView(Delivery onImageSelected, QWidget* parent)
    : QWidget(parent)
    , m_onImageSelected(std::move(onImageSelected))
    , m_currentPath(startFolder()) {
    buildUi();
    refresh();
}

LogoPickerView::~LogoPickerView() = default;

void LogoPickerView::setFolderListerForTesting(FolderLister lister) {
    testLister() = std::move(lister);
}

void LogoPickerView::buildUi() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new TintedBar(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(standardMargin, standardMargin, standardMargin, standardMargin);
    m_upButton = new QPushButton(header);
    m_upButton->setIcon(LogoTileDelegate::upIcon());
    m_upButton->setIconSize(QSize(20, 20));
    m_upButton->setToolTip(QStringLiteral("Übergeordneter Ordner"));
    m_upButton->setAccessibleName(m_upButton->toolTip());
    connect(m_upButton, &QPushButton::clicked, this, &LogoPickerView::navigateUp);
    m_folderName = new OneLineLabel(header, Qt::ElideMiddle);
    CustomStyles::setTextStyle(m_folderName, CustomStyles::TextStyle::headline);
    m_folderName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* headerCancel = new QPushButton(QStringLiteral("Abbrechen"), header);
    connect(headerCancel, &QPushButton::clicked, this, &LogoPickerView::dismissRequested);
    headerRow->addWidget(m_upButton);
    headerRow->addWidget(m_folderName, 1);
    headerRow->addWidget(headerCancel);
    layout->addWidget(header);

    m_middle = new QStackedWidget(this);
    auto* loading = new QWidget(m_middle);
    auto* loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch();
    auto* spinner = new QProgressBar(loading);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(160);
    auto* loadingLabel = new QLabel(QStringLiteral("Lade Inhalte..."), loading);
    loadingLabel->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    loadingLayout->addWidget(loadingLabel);
    loadingLayout->addStretch();
    m_middle->addWidget(loading);

    auto* grid = new TileGrid(m_middle);
    m_grid = grid;
    m_model = new LogoTileModel(this);
    grid->setModel(m_model);
    grid->setItemDelegate(new LogoTileDelegate(grid));
    grid->setViewMode(QListView::IconMode);
    grid->setFlow(QListView::LeftToRight);
    grid->setWrapping(true);
    grid->setResizeMode(QListView::Adjust);
    grid->setMovement(QListView::Static);
    grid->setUniformItemSizes(true);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFrameShape(QFrame::NoFrame);
    // Tiles lie on the window's own background, margins included.
    grid->viewport()->setBackgroundRole(QPalette::Window);
    grid->setBackgroundRole(QPalette::Window);
    grid->setAccessibleName(QStringLiteral("Ordnerinhalt"));
    grid->installEventFilter(this);
    grid->adjustGrid();
    connect(grid, &QListView::clicked, this, [this](const QModelIndex& index) {
        handleSelection(index.data(LogoTileModel::PathRole).toString());
    });
    m_middle->addWidget(grid);
    layout->addWidget(m_middle, 1);

    auto* footer = new TintedBar(this);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    m_preview = new QLabel(footer);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedHeight(previewHeight);
    m_preview->setContentsMargins(standardMargin, 0, standardMargin, 0);
    m_error = new QLabel(footer);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setContentsMargins(standardMargin, standardMargin, standardMargin, standardMargin);
    CustomStyles::setTextColor(m_error, CustomStyles::SystemColor::red);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(standardMargin, standardMargin, standardMargin, standardMargin);
    buttons->addStretch();
    m_chooseButton = new QPushButton(QStringLiteral("Auswählen"), footer);
    m_chooseButton->setDefault(true);
    connect(m_chooseButton, &QPushButton::clicked, this, &LogoPickerView::confirm);
    auto* footerCancel = new QPushButton(QStringLiteral("Abbrechen"), footer);
    connect(footerCancel, &QPushButton::clicked, this, &LogoPickerView::dismissRequested);
    buttons->addWidget(m_chooseButton);
    buttons->addWidget(footerCancel);
    footerLayout->addWidget(m_preview, 0, Qt::AlignHCenter);
    footerLayout->addWidget(m_error);
    footerLayout->addLayout(buttons);
    layout->addWidget(footer);

    setMinimumSize(360, 320);
}

void LogoPickerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        loadDirectoryContents();
        m_grid->setFocus();
    }
}

bool LogoPickerView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            const QModelIndex current = m_grid->currentIndex();
            if (current.isValid()) {
                handleSelection(current.data(LogoTileModel::PathRole).toString());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<QString> LogoPickerView::selectedImagePath() const {
    if (!m_selectedImage) {
        return std::nullopt;
    }
    return m_selectedImage->path;
}

void LogoPickerView::loadDirectoryContents() {
    m_isLoading = true;
    m_errorMessage.reset();
    const quint64 generation = ++m_listingGeneration;
    const QString path = m_currentPath;
    refresh();

    const FolderLister lister = testLister() ? testLister() : FolderLister(&listFolder);
    auto* watcher = new QFutureWatcher<Listing>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != m_listingGeneration) {
            return; // a newer listing has started: this one is for another folder
        }
        applyListing(watcher->result());
    });
    watcher->setFuture(
        QtConcurrent::run(QThreadPool::globalInstance(), [lister, path] { return lister(path); }));
}

void LogoPickerView::applyListing(const Listing& listing) {
    if (listing.error) {
        m_errorMessage = QStringLiteral("Fehler beim Laden des Verzeichnisses: ") + *listing.error;
        m_directoryContents.clear();
    } else {
        m_directoryContents = listing.entries;
    }
    m_isLoading = false;
    m_model->setEntries(m_directoryContents);
    refresh();
    Q_EMIT contentsChanged();
}

void LogoPickerView::navigateUp() {
    // The last component removed, then standardized; the root stays the root.
    const QString current = QDir::cleanPath(m_currentPath);
    const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash <= 0 ? QStringLiteral("/") : current.left(slash);
    if (parent == current) {
        return;
    }
    m_currentPath = parent;
    loadDirectoryContents();
}

void LogoPickerView::handleSelection(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (stat(encoded.constData(), &info) != 0 && lstat(encoded.constData(), &info) != 0) {
        m_errorMessage = QStringLiteral("Fehler: ") + qt_error_string(errno);
        refresh();
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        m_currentPath = QDir::cleanPath(path);
        m_selectedImage.reset();
        loadDirectoryContents();
        return;
    }
    if (!isImageFileName(QFileInfo(path).fileName())) {
        return;
    }
    const QImage image = loadImage(path);
    if (image.isNull()) {
        m_errorMessage = QStringLiteral("Konnte das Bild nicht laden");
    } else {
        m_selectedImage = Selection{image, path};
    }
    refresh();
}

void LogoPickerView::confirm() {
    if (!m_selectedImage || m_selectedImage->path.isEmpty()) {
        return;
    }
    const QByteArray bytes = processImage(m_selectedImage->image, m_selectedImage->path);
    if (m_onImageSelected) {
        m_onImageSelected(bytes);
    }
    Q_EMIT dismissRequested();
}

void LogoPickerView::refresh() {
    m_upButton->setEnabled(!isRootDirectory(m_currentPath));
    const QString name = QFileInfo(m_currentPath).fileName();
    const QString folderName = name.isEmpty() ? m_currentPath : name;
    m_folderName->setText(folderName);
    m_folderName->setToolTip(folderName);
    m_middle->setCurrentIndex(m_isLoading ? 0 : 1);
    m_model->setSelectedPath(selectedImagePath());

    if (m_selectedImage) {
        const qreal ratio = devicePixelRatioF();
        const int maxWidth = std::max(100, width() - 2 * standardMargin);
        const QSize bounds(int(maxWidth * ratio), int(previewHeight * ratio));
        QImage scaled = m_selectedImage->image.size().width() > 0
                            ? m_selectedImage->image.scaled(bounds, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation)
                            : QImage();
        scaled.setDevicePixelRatio(ratio);
        m_preview->setPixmap(QPixmap::fromImage(scaled));
        m_preview->setVisible(true);
    } else {
        m_preview->clear();
        m_preview->setVisible(false);
    }
    m_error->setVisible(m_errorMessage.has_value());
    m_error->setText(m_errorMessage.value_or(QString()));
    m_chooseButton->setEnabled(m_selectedImage.has_value());
}
