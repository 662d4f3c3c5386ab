#include "ReferenceDocument.h"

#include "invoicing/PdfDrawing.h"

#include <QBuffer>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>

namespace Reference {

namespace {

// Keeps the text items a painter hands it; everything else is dropped.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine()
        : QPaintEngine(AllFeatures) {}

    QList<Page> pages;

    bool begin(QPaintDevice*) override {
        pages.append(Page());
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen) {
            m_color = state.pen().color();
        }
        if (state.state() & DirtyTransform) {
            m_transform = state.transform();
        }
    }
    void drawTextItem(const QPointF& point, const QTextItem& item) override {
        pages.last().append(Line{point, item.text(), item.font(), m_color, m_transform});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return User; }

private:
    QColor m_color;
    QTransform m_transform;
};

// An A4 page of 72 dots per inch, as the PDF writer the documents use.
class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return int(PdfDocument::pageWidth);
        case PdmHeight:
            return int(PdfDocument::pageHeight);
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable RecordingEngine m_engine;
};

} // namespace

QList<Page> record(const std::function<void(PdfDocument&)>& draw) {
    RecordingDevice device;
    {
        auto document = PdfDocument::forDevice(&device);
        draw(*document);
        document->endPage();
    }
    return device.engine().pages;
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
