#include "PdfTools.h"

#include "invoicing/PdfDrawing.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

PdfFile::PdfFile(const QByteArray& bytes)
    : m_path(m_dir.filePath(QStringLiteral("document.pdf"))) {
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

QString PdfFile::run(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        if (exitCode) {
            *exitCode = -1;
        }
        return {};
    }
    if (exitCode) {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

QString PdfFile::text(bool layout, int firstPage, int lastPage) const {
    QStringList args;
    if (layout) {
        args << QStringLiteral("-layout");
    }
    if (firstPage > 0) {
        args << QStringLiteral("-f") << QString::number(firstPage);
    }
    if (lastPage > 0) {
        args << QStringLiteral("-l") << QString::number(lastPage);
    }
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << m_path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

QStringList PdfFile::infoLines(bool boxes) const {
    QStringList args;
    if (boxes) {
        args << QStringLiteral("-box") << QStringLiteral("-f") << QStringLiteral("1")
             << QStringLiteral("-l") << QStringLiteral("100000");
    }
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << m_path;
    return run(QStringLiteral("pdfinfo"), args).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QMap<QString, QString> PdfFile::info() const {
    QMap<QString, QString> values;
    for (const QString& line : infoLines(false)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0) {
            values.insert(line.left(colon), line.mid(colon + 1).trimmed());
        }
    }
    return values;
}

int PdfFile::pageCount() const {
    return info().value(QStringLiteral("Pages")).toInt();
}

bool PdfFile::check(QString* report) const {
    int code = 0;
    const QString output = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), m_path}, &code);
    if (report) {
        *report = output;
    }
    return code == 0 && output.contains(QStringLiteral("No syntax or stream encoding errors"));
}

QList<PdfFile::Word> PdfFile::words() const {
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), m_path, QStringLiteral("-")});
    static const QRegularExpression pagePattern(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression wordPattern(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> result;
    int page = 0;
    double height = 842;
    qsizetype position = 0;
    for (;;) {
        const auto nextPage = pagePattern.match(html, position);
        const auto nextWord = wordPattern.match(html, position);
        if (!nextWord.hasMatch()) {
            break;
        }
        if (nextPage.hasMatch() && nextPage.capturedStart() < nextWord.capturedStart()) {
            ++page;
            height = nextPage.captured(2).toDouble();
            position = nextPage.capturedEnd();
            continue;
        }
        Word word;
        word.page = page;
        word.text = QTextDocumentFragment::fromHtml(nextWord.captured(5)).toPlainText();
        const double x0 = nextWord.captured(1).toDouble();
        const double y0 = nextWord.captured(2).toDouble();
        const double x1 = nextWord.captured(3).toDouble();
        const double y1 = nextWord.captured(4).toDouble();
        word.box = QRectF(x0, height - y1, x1 - x0, y1 - y0);
        result.append(word);
        position = nextWord.capturedEnd();
    }
    return result;
}

PdfFile::Word PdfFile::word(const QString& text, int page) const {
    for (const Word& w : words()) {
        if (w.text == text && (page == 0 || w.page == page)) {
            return w;
        }
    }
    return {};
}

QStringList PdfFile::layoutFaults() const {
    // Lines of one text touch: boxes are shrunk a little before they are compared.
    constexpr double hair = 0.3;
    const QRectF page(0, 0, 595, 842);
    const QList<Word> all = words();
    QStringList faults;
    const auto describe = [](const Word& w) {
        return QStringLiteral("\"%1\" (page %2, %3, %4, %5 x %6)")
            .arg(w.text)
            .arg(w.page)
            .arg(w.box.x(), 0, 'f', 1)
            .arg(w.box.y(), 0, 'f', 1)
            .arg(w.box.width(), 0, 'f', 1)
            .arg(w.box.height(), 0, 'f', 1);
    };
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QRectF a = all[i].box.adjusted(hair, hair, -hair, -hair);
        if (!page.contains(all[i].box)) {
            faults << QStringLiteral("outside the page: ") + describe(all[i]);
        }
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            if (all[j].page == all[i].page &&
                a.intersects(all[j].box.adjusted(hair, hair, -hair, -hair))) {
                faults << QStringLiteral("overlap: ") + describe(all[i]) + QStringLiteral(" and ") +
                              describe(all[j]);
            }
        }
    }
    return faults;
}

QList<QImage> PdfFile::render(int dpi) const {
    const QString prefix = m_dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), m_path, prefix});
    QList<QImage> pages;
    const QStringList files =
        QDir(m_dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        pages.append(QImage(m_dir.filePath(name)));
    }
    return pages;
}

std::optional<qint64> amountInCents(const QString& word) {
    static const QRegularExpression amount(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d\\d$"));
    if (!amount.match(word).hasMatch()) {
        return std::nullopt;
    }
    QString digits = word;
    digits.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    return digits.toLongLong();
}

QImage pageImage(double scale, const std::function<void(PdfDocument&)>& draw) {
    auto document = PdfDocument::forImages(scale);
    document->beginPage();
    draw(*document);
    document->endPage();
    return document->pageImages().value(0);
}

bool isDark(QRgb pixel) {
    return qGray(pixel) < 200;
}

QRect inkBounds(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& ink) {
    const QRect clipped = area.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (ink ? ink(pixel) : isDark(pixel)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (left == INT_MAX) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
