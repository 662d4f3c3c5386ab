#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>

class PdfDocument;

// Reads finished PDF documents back with the poppler and qpdf tools, the way
// another program would see them.
class PdfFile {
public:
    explicit PdfFile(const QByteArray& bytes);
    QString path() const { return m_path; }

    // pdftotext; pages counted from 1, 0 means all.
    QString text(bool layout = true, int firstPage = 0, int lastPage = 0) const;
    // pdfinfo's "Key: value" lines (with -box for every page when asked).
    QMap<QString, QString> info() const;
    QStringList infoLines(bool boxes) const;
    int pageCount() const;
    // qpdf --check: true when it finds no errors or warnings; output in `report`.
    bool check(QString* report) const;

    struct Word {
        int page = 0;
        QString text;
        QRectF box; // page points, origin at the lower left
    };
    QList<Word> words() const;
    // The first word equal to `text` (on `page` when given); an empty box when none.
    Word word(const QString& text, int page = 0) const;
    // What breaks the layout: a word outside the page, or two words of a page
    // whose boxes overlap (by more than a hair). One line per fault; empty
    // when there is none.
    QStringList layoutFaults() const;
    // Page images at `dpi` (pdftoppm), for looking at a document.
    QList<QImage> render(int dpi) const;

    static QString run(const QString& program, const QStringList& arguments,
                       int* exitCode = nullptr);

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A de_DE amount word such as "1.316,28" as whole cents; nothing for other words.
std::optional<qint64> amountInCents(const QString& word);

// The one page `draw` draws, as an image of `scale` pixels per point.
QImage pageImage(double scale, const std::function<void(PdfDocument&)>& draw);

// The smallest rectangle (in image pixels) of pixels that satisfy `ink`, within `area`.
QRect inkBounds(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& ink = {});
// True for every pixel noticeably darker than white.
bool isDark(QRgb pixel);
