#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <functional>

class PdfDocument;

// The reference a document is measured against: the very lines of text it
// draws (same texts, fonts, colours and places), drawn with nothing but
// QPainter::drawText on a QPdfWriter set up as the documents' own.
namespace Reference {

struct Line {
    QPointF baseline;
    QString text;
    QFont font;
    QColor color;
    QTransform transform;
};
using Page = QList<Line>;

// Records every line of text `draw` paints, page by page.
QList<Page> record(const std::function<void(PdfDocument&)>& draw);

// The recorded lines as a PDF.
QByteArray drawText(const QList<Page>& pages);

// How many lines were recorded.
qsizetype lineCount(const QList<Page>& pages);

} // namespace Reference
