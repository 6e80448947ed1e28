#pragma once

#include "WEKPage.h"
#include "WEKPrintGridCanvasLabel.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <memory>

// A sheet of labels: the frame divided into lines × columns equal labels with
// fixed gaps. A sheet takes as many texts as it has cells, in reading order,
// and hands the rest to a following sheet of the same kind, so a label
// printout is a chain of sheets. Each sheet owns the one after it.
class WEKPrintGridCanvas : public WEKPage
{
public:
    struct Settings {
        qint64 columns = 1;
        qint64 lines = 1;
        qreal columnSpace = 0;
        qreal lineSpace = 0;
        qint64 alignment = 0; // paragraph alignment code of every label
        QFont font;
        QColor color = Qt::black;
        QImage image;         // drawn on every label; null for none
        bool drawBorders = false;
    };

    // Builds the sheet and, when the texts do not fit, the following sheets.
    // Columns and lines below 1 count as 1. An empty list gives one sheet
    // without labels.
    WEKPrintGridCanvas(const QRectF &frame, const Settings &settings, const QStringList &texts);
    ~WEKPrintGridCanvas() override;
    WEKPrintGridCanvas(const WEKPrintGridCanvas &) = delete;
    WEKPrintGridCanvas &operator=(const WEKPrintGridCanvas &) = delete;

    QRectF frame() const override { return m_frame; }
    // Moves the sheet and places the labels again (their size is kept).
    void setFrame(const QRectF &frame);
    void drawPage(QPainter &painter) const override;

    WEKPrintGridCanvas *nextPage() const { return m_nextPage.get(); }
    // The sheet owns the one after it; the one before is only pointed at.
    void setNextPage(std::unique_ptr<WEKPrintGridCanvas> next) { m_nextPage = std::move(next); }
    WEKPrintGridCanvas *previousPage() const { return m_previousPage; }
    void setPreviousPage(WEKPrintGridCanvas *previous) { m_previousPage = previous; }
    bool isFirstPage() const { return m_isFirstPage; }
    void setIsFirstPage(bool first) { m_isFirstPage = first; }
    WEKPrintGridCanvas *firstPage();
    WEKPrintGridCanvas *lastPage();
    // nullptr for a negative index or past the end.
    WEKPrintGridCanvas *pageAtIndex(qint64 index);
    QList<const WEKPage *> pages();

    // Plain accessors: setting a value stores it and changes no label (a
    // sheet shows what it was built with; new data means a new chain).
    QStringList dataArray() const { return m_dataArray; }
    void setDataArray(const QStringList &texts) { m_dataArray = texts; }
    const QList<WEKPrintGridCanvasLabel> &labelsArray() const { return m_labelsArray; }
    void setLabelsArray(const QList<WEKPrintGridCanvasLabel> &labels) { m_labelsArray = labels; }
    qint64 columnNumber() const { return m_settings.columns; }
    // At least 1: the labels' places divide by the counts.
    void setColumnNumber(qint64 columns) { m_settings.columns = std::max<qint64>(1, columns); }
    qint64 lineNumber() const { return m_settings.lines; }
    void setLineNumber(qint64 lines) { m_settings.lines = std::max<qint64>(1, lines); }
    qreal columnSpace() const { return m_settings.columnSpace; }
    void setColumnSpace(qreal space) { m_settings.columnSpace = space; }
    qreal lineSpace() const { return m_settings.lineSpace; }
    void setLineSpace(qreal space) { m_settings.lineSpace = space; }
    qint64 textAlignment() const { return m_settings.alignment; }
    void setTextAlignment(qint64 alignment) { m_settings.alignment = alignment; }
    QFont displayFont() const { return m_settings.font; }
    void setDisplayFont(const QFont &font) { m_settings.font = font; }
    QColor displayColor() const { return m_settings.color; }
    void setDisplayColor(const QColor &color) { m_settings.color = color; }
    QImage drawnImage() const { return m_settings.image; }
    void setDrawnImage(const QImage &image) { m_settings.image = image; }
    bool drawBorders() const { return m_settings.drawBorders; }
    void setDrawBorders(bool draw) { m_settings.drawBorders = draw; }
    qreal labelWidth() const { return m_labelWidth; }
    void setLabelWidth(qreal width) { m_labelWidth = width; }
    qreal labelHeight() const { return m_labelHeight; }
    void setLabelHeight(qreal height) { m_labelHeight = height; }

private:
    WEKPrintGridCanvas(const QRectF &frame, const Settings &settings);
    // Keeps the texts of one sheet; answers the rest.
    QStringList setupDataArray(const QStringList &texts);
    void processLabels();
    QRectF labelFrame(qsizetype k) const;

    QRectF m_frame;
    Settings m_settings;
    std::unique_ptr<WEKPrintGridCanvas> m_nextPage;
    WEKPrintGridCanvas *m_previousPage = nullptr;
    QStringList m_dataArray;
    QList<WEKPrintGridCanvasLabel> m_labelsArray;
    qreal m_labelHeight = 0;
    qreal m_labelWidth = 0;
    bool m_isFirstPage = true;
};
