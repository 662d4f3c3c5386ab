#include "ReferenceDocument.h"

#include "invoicing/PdfDrawing.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace Reference {

QList<Page> record(const std::function<void(PdfDocument&)>& draw) {
    QList<Page> pages;
    PdfDocument document;
    document.observeLines([&](const Pdf::DrawnLine& line) {
        while (pages.size() < document.pageCount()) {
            pages.append(Page());
        }
        pages.last().append(Line{line.baseline, line.text, line.font, line.color, line.transform});
    });
    draw(document);
    document.endPage();
    // Pages without text count all the same.
    while (pages.size() < document.pageCount()) {
        pages.append(Page());
    }
    return pages;
}

QByteArray drawText(const QList<Page>& pages) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter(&writer);
    // The painter's state changes only where a line needs another.
    const Line* previous = nullptr;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.newPage();
            previous = nullptr;
        }
        for (const Line& line : pages[i]) {
            if (!previous || previous->transform != line.transform) {
                painter.setTransform(line.transform);
            }
            if (!previous || previous->font != line.font) {
                painter.setFont(line.font);
            }
            if (!previous || previous->color != line.color) {
                painter.setPen(line.color);
            }
            painter.drawText(line.baseline, line.text);
            previous = &line;
        }
    }
    painter.end();
    return buffer.data();
}

qsizetype lineCount(const QList<Page>& pages) {
    qsizetype count = 0;
    for (const Page& page : pages) {
        count += page.size();
    }
    return count;
}

} // namespace Reference
