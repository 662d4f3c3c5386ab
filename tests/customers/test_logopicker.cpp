#include "TestHome.h"

#include "customers/LogoPickerView.h"
#include "customers/LogoPickerWindow.h"
#include "customers/UserProfile.h"
#include "platform/Console.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <memory>
#include <zlib.h>

namespace {

// A PNG of one colour (RGB or grey, 8 bits) of any size, compressed row by
// row: a photo's or a decompression bomb's dimensions without their memory.
void writeSolidPng(const QString& path, quint32 width, quint32 height, bool grey) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const auto chunk = [&](const char* type, const QByteArray& data) {
        QByteArray bytes;
        const quint32 length = quint32(data.size());
        bytes.append(char(length >> 24)).append(char(length >> 16));
        bytes.append(char(length >> 8)).append(char(length));
        const QByteArray body = QByteArray(type) + data;
        const quint32 crc =
            crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()));
        bytes.append(body);
        bytes.append(char(crc >> 24))
            .append(char(crc >> 16))
            .append(char(crc >> 8))
            .append(char(crc));
        file.write(bytes);
    };
    file.write("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    for (quint32 v : {width, height}) {
        header.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    }
    header.append(char(8)).append(char(grey ? 0 : 2)).append(3, char(0));
    chunk("IHDR", header);

    const int channels = grey ? 1 : 3;
    QByteArray row(1 + qsizetype(width) * channels, char(90));
    row[0] = 0; // no filter
    z_stream stream{};
    QCOMPARE(deflateInit(&stream, Z_BEST_SPEED), Z_OK);
    QByteArray compressed;
    QByteArray out(1 << 16, Qt::Uninitialized);
    for (quint32 y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out.constData(), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    chunk("IDAT", compressed);
    chunk("IEND", QByteArray());
}

void makeImage(const QString& path, int width, int height, const char* format = "PNG") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QVERIFY(image.save(path, format));
}

void makeFile(const QString& path, const QByteArray& bytes = "text") {
    TestHome::writeFile(path, bytes);
}

QStringList names(const QList<LogoPickerView::Entry>& entries) {
    QStringList result;
    for (const auto& e : entries) {
        result << e.name;
    }
    return result;
}

QSize decodedSize(const QByteArray& bytes, QByteArray* format = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (format) {
        *format = reader.format();
    }
    return reader.size();
}

QPushButton* button(QWidget& view, const QString& text) {
    for (QPushButton* b : view.findChildren<QPushButton*>()) {
        if (b->text() == text || b->accessibleName() == text) {
            return b;
        }
    }
    return nullptr;
}

} // namespace

class TestLogoPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { LogoPickerWindow::install(); }
    void init() {
        m_home = std::make_unique<TestHome>();
        m_pictures = m_home->path(QStringLiteral("Pictures"));
        QDir().mkpath(m_pictures);
    }
    void cleanup() {
        LogoPickerView::setFolderListerForTesting({});
        UserProfile::resetShared();
        m_home.reset();
    }

    void imageFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("image");
        QTest::newRow("upper case") << "PHOTO.JPG" << true;
        QTest::newRow("jpeg") << "a.jpeg" << true;
        QTest::newRow("tiff") << "scan.TIFF" << true;
        QTest::newRow("gif and bmp") << "x.gif" << true;
        QTest::newRow("bmp") << "x.bmp" << true;
        QTest::newRow("double extension") << "photo.jpeg.txt" << false;
        QTest::newRow("no extension") << "png" << false;
        QTest::newRow("webp is not listed") << "a.webp" << false;
    }
    void imageFileNames() {
        QFETCH(QString, name);
        QFETCH(bool, image);
        QCOMPARE(LogoPickerView::isImageFileName(name), image);
    }

    void listingOrderAndFilter() {
        const QString folder = m_home->path(QStringLiteral("Pictures/Mix"));
        makeImage(folder + QStringLiteral("/b.png"), 4, 4);
        makeImage(folder + QStringLiteral("/a.jpg"), 4, 4, "JPG");
        makeImage(folder + QStringLiteral("/img10.png"), 4, 4);
        makeImage(folder + QStringLiteral("/img2.png"), 4, 4);
        makeImage(folder + QStringLiteral("/Photo.JPG"), 4, 4, "JPG");
        makeFile(folder + QStringLiteral("/notes.txt"));
        makeFile(folder + QStringLiteral("/.DS_Store"));
        makeFile(folder + QStringLiteral("/.hidden.png"));
        QDir().mkpath(folder + QStringLiteral("/B"));
        QDir().mkpath(folder + QStringLiteral("/A"));
        QDir().mkpath(folder + QStringLiteral("/.cache"));
        QDir().mkpath(folder + QStringLiteral("/folder10"));
        QDir().mkpath(folder + QStringLiteral("/folder9"));
        // A link to a folder is a folder; a dangling link is a file without an image name.
        QVERIFY(QFile::link(folder + QStringLiteral("/A"), folder + QStringLiteral("/Link")));
        QVERIFY(
            QFile::link(folder + QStringLiteral("/gone"), folder + QStringLiteral("/dangling")));

        const LogoPickerView::Listing listing = LogoPickerView::listFolder(folder);
        QVERIFY(!listing.error);
        QCOMPARE(names(listing.entries),
                 (QStringList{"A", "B", "folder9", "folder10", "Link", "a.jpg", "b.png", "img2.png",
                              "img10.png", "Photo.JPG"}));
        QVERIFY(listing.entries[0].isDirectory && listing.entries[4].isDirectory);
        QVERIFY(!listing.entries[5].isDirectory);
        QCOMPARE(listing.entries[5].path, folder + QStringLiteral("/a.jpg"));
    }

    void listingAFolderThatCannotBeRead() {
        const LogoPickerView::Listing listing =
            LogoPickerView::listFolder(m_home->path(QStringLiteral("nowhere")));
        QVERIFY(listing.error);
        QVERIFY(!listing.error->isEmpty());
        QVERIFY(listing.entries.isEmpty());
    }

    void rootRule_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("root");
        QTest::newRow("root") << "/" << true;
        QTest::newRow("one below") << "/home" << true;
        QTest::newRow("one below, trailing slash") << "/Users/" << true;
        QTest::newRow("home folder") << "/home/max" << false;
        QTest::newRow("deeper") << "/home/max/Bilder" << false;
    }
    void rootRule() {
        QFETCH(QString, path);
        QFETCH(bool, root);
        QCOMPARE(LogoPickerView::isRootDirectory(path), root);
    }

    void startsInPicturesAndListsOffTheMainThread() {
        makeImage(m_pictures + QStringLiteral("/logo.png"), 10, 10);
        QThread* listingThread = nullptr;
        LogoPickerView::setFolderListerForTesting([&](const QString& path) {
            listingThread = QThread::currentThread();
            return LogoPickerView::listFolder(path);
        });
        LogoPickerView view([](const QByteArray&) {});
        QCOMPARE(view.currentPath(), QDir::cleanPath(m_pictures));
        QSignalSpy listed(&view, &LogoPickerView::contentsChanged);
        view.show(); // showing starts the listing
        QVERIFY(view.isLoading());
        QVERIFY(listed.wait());
        QVERIFY(!view.isLoading());
        QCOMPARE(names(view.directoryContents()), QStringList{"logo.png"});
        QVERIFY(listingThread && listingThread != QThread::currentThread());
        QVERIFY(!view.errorMessage());
    }

    void upButtonAndGoingUp() {
        LogoPickerView view([](const QByteArray&) {});
        QSignalSpy listed(&view, &LogoPickerView::contentsChanged);
        QPushButton* up = button(view, QStringLiteral("Übergeordneter Ordner"));
        QVERIFY(up);
        view.handleSelection(QStringLiteral("/"));
        QVERIFY(listed.wait());
        QCOMPARE(view.currentPath(), QStringLiteral("/"));
        QVERIFY(!up->isEnabled());
        view.navigateUp(); // nothing above the root
        QCOMPARE(view.currentPath(), QStringLiteral("/"));
        QVERIFY(!view.isLoading());

        view.handleSelection(m_home->root());
        QVERIFY(listed.wait());
        // The temporary home is at least two levels down.
        QVERIFY(up->isEnabled());
        const QString parent = QDir::cleanPath(m_home->root() + QStringLiteral("/.."));
        view.navigateUp();
        QVERIFY(listed.wait());
        QCOMPARE(view.currentPath(), parent);
    }

    void staleListingIsDropped() {
        // The listing of "Langsam" is held back until the listing after it is shown.
        const QString slow = m_pictures + QStringLiteral("/Langsam");
        QDir().mkpath(slow);
        makeImage(slow + QStringLiteral("/spaet.png"), 4, 4);
        makeImage(m_pictures + QStringLiteral("/oben.png"), 4, 4);
        auto release = std::make_shared<QSemaphore>(0);
        LogoPickerView::setFolderListerForTesting([release, slow](const QString& path) {
            if (path == slow) {
                release->acquire();
            }
            return LogoPickerView::listFolder(path);
        });
        LogoPickerView view([](const QByteArray&) {});
        QSignalSpy listed(&view, &LogoPickerView::contentsChanged);
        view.handleSelection(slow);
        QVERIFY(view.isLoading());
        view.navigateUp();
        QVERIFY(listed.wait());
        QCOMPARE(view.currentPath(), QDir::cleanPath(m_pictures));
        QCOMPARE(names(view.directoryContents()), (QStringList{"Langsam", "oben.png"}));

        release->release();
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QCoreApplication::processEvents();
        // The late result of "Langsam" does not replace the folder shown.
        QCOMPARE(listed.count(), 1);
        QCOMPARE(names(view.directoryContents()), (QStringList{"Langsam", "oben.png"}));
        QVERIFY(!view.isLoading());
    }

    void selectingEnteringAndGoingUp() {
        makeImage(m_pictures + QStringLiteral("/Photo.JPG"), 30, 20, "JPG");
        QDir().mkpath(m_pictures + QStringLiteral("/Sub"));
        LogoPickerView view([](const QByteArray&) {});
        QSignalSpy listed(&view, &LogoPickerView::contentsChanged);
        view.show();
        QVERIFY(listed.wait());
        QPushButton* choose = button(view, QStringLiteral("Auswählen"));
        QVERIFY(choose && !choose->isEnabled());

        view.handleSelection(m_pictures + QStringLiteral("/Photo.JPG"));
        QCOMPARE(view.selectedImagePath(), m_pictures + QStringLiteral("/Photo.JPG"));
        QVERIFY(choose->isEnabled());
        QLabel* preview = nullptr;
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                preview = label;
            }
        }
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->pixmap().deviceIndependentSize().height(), 100.0);

        // Going up keeps the selection.
        view.handleSelection(m_pictures + QStringLiteral("/Sub"));
        QVERIFY(!view.selectedImagePath()); // entering a folder clears it
        QVERIFY(listed.wait());
        view.handleSelection(m_pictures + QStringLiteral("/Photo.JPG"));
        view.navigateUp();
        QVERIFY(listed.wait());
        QCOMPARE(view.selectedImagePath(), m_pictures + QStringLiteral("/Photo.JPG"));
        QVERIFY(choose->isEnabled());
    }

    void imagesThatCannotBeLoaded() {
        makeImage(m_pictures + QStringLiteral("/good.png"), 8, 8);
        makeFile(m_pictures + QStringLiteral("/broken.png"), "not a png");
        LogoPickerView view([](const QByteArray&) {});
        QSignalSpy listed(&view, &LogoPickerView::contentsChanged);
        view.show();
        QVERIFY(listed.wait());
        view.handleSelection(m_pictures + QStringLiteral("/good.png"));
        view.handleSelection(m_pictures + QStringLiteral("/broken.png"));
        QCOMPARE(view.errorMessage(),
                 std::optional<QString>(QStringLiteral("Konnte das Bild nicht laden")));
        QCOMPARE(view.selectedImagePath(), m_pictures + QStringLiteral("/good.png"));
        // A later good selection leaves the text; the next listing clears it.
        view.handleSelection(m_pictures + QStringLiteral("/good.png"));
        QVERIFY(view.errorMessage());
        view.loadDirectoryContents();
        QVERIFY(!view.errorMessage());
        QVERIFY(listed.wait());

        // A clicked entry that has vanished.
        view.handleSelection(m_pictures + QStringLiteral("/vanished.png"));
        QVERIFY(view.errorMessage()->startsWith(QStringLiteral("Fehler: ")));
    }

    void listingErrorEmptiesTheGrid() {
        makeImage(m_pictures + QStringLiteral("/a.png"), 4, 4);
        LogoPickerView::setFolderListerForTesting([](const QString& path) {
            if (path.endsWith(QStringLiteral("/Gesperrt"))) {
                return LogoPickerView::Listing{{}, QStringLiteral("Permission denied")};
            }
            return LogoPickerView::listFolder(path);
        });
        QDir().mkpath(m_pictures + QStringLiteral("/Gesperrt"));
        LogoPickerView view([](const QByteArray&) {});
        QSignalSpy listed(&view, &LogoPickerView::contentsChanged);
        view.show();
        QVERIFY(listed.wait());
        view.handleSelection(m_pictures + QStringLiteral("/Gesperrt"));
        QVERIFY(listed.wait());
        QCOMPARE(view.errorMessage(),
                 std::optional<QString>(
                     QStringLiteral("Fehler beim Laden des Verzeichnisses: Permission denied")));
        QVERIFY(view.directoryContents().isEmpty());
        view.navigateUp();
        QVERIFY(!view.errorMessage());
        QVERIFY(listed.wait());
        QCOMPARE(names(view.directoryContents()), (QStringList{"Gesperrt", "a.png"}));
    }

    void processedSizes_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSizeF>("reduced");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("landscape") << QSize(1600, 1200) << QSizeF(800, 600) << QSize(800, 600);
        QTest::newRow("portrait") << QSize(1200, 1600) << QSizeF(600, 800) << QSize(600, 800);
        QTest::newRow("square") << QSize(1000, 1000) << QSizeF(800, 800) << QSize(800, 800);
        QTest::newRow("wide") << QSize(1000, 600) << QSizeF(800, 480) << QSize(800, 480);
        QTest::newRow("almost square")
            << QSize(900, 901) << QSizeF(900.0 / 901.0 * 800, 800) << QSize(799, 800);
        QTest::newRow("exactly 800") << QSize(800, 800) << QSizeF(800, 800) << QSize(800, 800);
        QTest::newRow("small") << QSize(800, 600) << QSizeF(800, 600) << QSize(800, 600);
    }
    void processedSizes() {
        QFETCH(QSize, source);
        QFETCH(QSizeF, reduced);
        QFETCH(QSize, pixels);
        const QSizeF computed = LogoPickerView::reducedSize(QSizeF(source));
        QVERIFY(qAbs(computed.width() - reduced.width()) < 1e-9);
        QVERIFY(qAbs(computed.height() - reduced.height()) < 1e-9);
        QImage image(source, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QByteArray format;
        const QByteArray bytes = LogoPickerView::processImage(image, QStringLiteral("/unused.png"));
        QCOMPARE(decodedSize(bytes, &format), pixels);
        QCOMPARE(format, QByteArray("png"));
    }

    void almostSquareKeepsItsFraction() {
        const QSizeF size = LogoPickerView::reducedSize(QSizeF(900, 901));
        QVERIFY(qAbs(size.width() - 799.112) < 0.001);
        QCOMPARE(size.height(), 800.0);
    }

    void withoutAnImageTheFileItselfIsDelivered() {
        const QString jpeg = m_pictures + QStringLiteral("/photo.jpg");
        makeImage(jpeg, 12, 12, "JPG");
        const QByteArray original = TestHome::readFile(jpeg);
        QCOMPARE(LogoPickerView::processImage(QImage(), jpeg), original);
        Console::Capture capture;
        QVERIFY(LogoPickerView::processImage(QImage(), m_pictures + QStringLiteral("/gone.jpg"))
                    .isEmpty());
        QVERIFY(capture.lines().value(0).startsWith(
            QStringLiteral("Error getting original image data: ")));
        QVERIFY(LogoPickerView::processImage(QImage(), QString()).isEmpty());
    }

    void largeImagesAreDecodedAtTheirReducedSize_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<QSize>("delivered"); // empty: refused
        // Decoded whole, a colour photo of 48 megapixels needs 183 MiB.
        QTest::newRow("colour photo 8000 x 6000") << QSize(8000, 6000) << false << QSize(800, 600);
        QTest::newRow("A4 scan at 600 dpi") << QSize(4960, 7016) << false << QSize(566, 800);
        QTest::newRow("small grey") << QSize(1200, 1600) << true << QSize(600, 800);
        // 108 megapixels in 300 KB: a decompression bomb, however small it would be shown.
        QTest::newRow("bomb over 100 megapixels") << QSize(12000, 9000) << false << QSize();
    }
    void largeImagesAreDecodedAtTheirReducedSize() {
        QFETCH(QSize, source);
        QFETCH(bool, grey);
        QFETCH(QSize, delivered);
        const QString path = m_pictures + QStringLiteral("/scan.png");
        writeSolidPng(path, source.width(), source.height(), grey);
        QList<QByteArray> received;
        LogoPickerView view([&](const QByteArray& bytes) { received.append(bytes); });
        view.handleSelection(path);
        if (delivered.isEmpty()) {
            QCOMPARE(view.errorMessage(),
                     std::optional<QString>(QStringLiteral("Konnte das Bild nicht laden")));
            QVERIFY(!view.selectedImagePath());
            QVERIFY(LogoPickerView::loadThumbnail(path, QSize(160, 160)).isNull());
            return;
        }
        QVERIFY2(!view.errorMessage(), qPrintable(view.errorMessage().value_or(QString())));
        QCOMPARE(view.selectedImagePath(), path);
        button(view, QStringLiteral("Auswählen"))->click();
        QCOMPARE(received.size(), 1);
        QByteArray format;
        QCOMPARE(decodedSize(received.first(), &format), delivered);
        QCOMPARE(format, QByteArray("png"));
        QCOMPARE(LogoPickerView::loadThumbnail(path, QSize(160, 160)).size(),
                 source.scaled(160, 160, Qt::KeepAspectRatio));
    }

    void thumbnailsAreDecodedAtTileSize() {
        const QString big = m_pictures + QStringLiteral("/big.png");
        makeImage(big, 1600, 800);
        const QImage thumbnail = LogoPickerView::loadThumbnail(big, QSize(160, 160));
        QCOMPARE(thumbnail.size(), QSize(160, 80));
        makeImage(m_pictures + QStringLiteral("/tiny.png"), 20, 10);
        QCOMPARE(
            LogoPickerView::loadThumbnail(m_pictures + QStringLiteral("/tiny.png"), QSize(160, 160))
                .size(),
            QSize(20, 10));
        makeFile(m_pictures + QStringLiteral("/fake.png"), "nope");
        QVERIFY(
            LogoPickerView::loadThumbnail(m_pictures + QStringLiteral("/fake.png"), QSize(160, 160))
                .isNull());
    }

    void confirmDeliversOnceAndCancelDeliversNothing() {
        makeImage(m_pictures + QStringLiteral("/logo.png"), 1600, 1200);
        QList<QByteArray> delivered;
        LogoPickerView view([&](const QByteArray& bytes) { delivered.append(bytes); });
        QSignalSpy dismissed(&view, &LogoPickerView::dismissRequested);
        button(view, QStringLiteral("Auswählen"))->click(); // disabled: nothing
        QCOMPARE(delivered.size(), 0);
        view.handleSelection(m_pictures + QStringLiteral("/logo.png"));
        button(view, QStringLiteral("Auswählen"))->click();
        QCOMPARE(delivered.size(), 1);
        QCOMPARE(decodedSize(delivered.first()), QSize(800, 600));
        QCOMPARE(dismissed.count(), 1);
        button(view, QStringLiteral("Abbrechen"))->click();
        QCOMPARE(delivered.size(), 1);
        QCOMPARE(dismissed.count(), 2);
    }

    void pickedLogoBecomesTheProfileLogo() {
        makeImage(m_pictures + QStringLiteral("/logo.png"), 40, 30);
        UserProfile& profile = UserProfile::shared();
        profile.loadLogoFromFile();
        QTRY_VERIFY(profile.logoPickerWindow());
        auto* window = qobject_cast<QWidget*>(profile.logoPickerWindow());
        auto* view = window->findChild<LogoPickerView*>();
        QVERIFY(view);
        QTRY_VERIFY(!view->isLoading());
        Console::Capture capture;
        view->handleSelection(m_pictures + QStringLiteral("/logo.png"));
        view->confirm();
        QVERIFY(profile.logoData());
        QCOMPARE(decodedSize(*profile.logoData()), QSize(40, 30));
        QVERIFY(capture.lines().value(0).startsWith(
            QStringLiteral("Logo erfolgreich geladen und gespeichert (")));
        QVERIFY(capture.lines().value(0).endsWith(QStringLiteral(" bytes)")));
        QCOMPARE(TestHome::readFile(UserProfile::logoFilePath()), *profile.logoData());
        QTRY_VERIFY(!window->isVisible()); // the window closes after a choice
    }

    void pickerOpensOneTurnLaterAndReplacesTheLastWindow() {
        UserProfile& profile = UserProfile::shared();
        profile.loadLogoFromFile();
        QVERIFY(!profile.logoPickerWindow()); // deferred
        QTRY_VERIFY(profile.logoPickerWindow());
        QPointer<QWidget> first = qobject_cast<QWidget*>(profile.logoPickerWindow());
        QCOMPARE(first->windowTitle(), QStringLiteral("Logo auswählen"));
        QCOMPARE(first->size(), QSize(600, 500));
        QVERIFY(first->isVisible());
        QVERIFY(first->findChild<LogoPickerView*>());
        QVERIFY(!(first->windowFlags() & Qt::WindowMinimizeButtonHint));

        profile.loadLogoFromFile();
        QTRY_VERIFY(profile.logoPickerWindow() != first);
        QVERIFY(qobject_cast<QWidget*>(profile.logoPickerWindow())->isVisible());
        QTRY_VERIFY(!first); // closed and released
    }

private:
    std::unique_ptr<TestHome> m_home;
    QString m_pictures;
};

QTEST_MAIN(TestLogoPicker)
#include "test_logopicker.moc"
