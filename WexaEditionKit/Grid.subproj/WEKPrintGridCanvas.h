#pragma once

#include "WEKPage.h"
#include "WEKPrintGridCanvasLabel.h"

#include <QList>
#include <QStringList>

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
    WEKPrintGridCanvas *previousPage() const { return m_previousPage; }
    bool isFirstPage() const { return m_isFirstPage; }
    void setIsFirstPage(bool first) { m_isFirstPage = first; }
    WEKPrintGridCanvas *firstPage();
    WEKPrintGridCanvas *lastPage();
    // nullptr for a negative index or past the end.
    WEKPrintGridCanvas *pageAtIndex(qint64 index);
    QList<const WEKPage *> pages();

    QStringList dataArray() const { return m_dataArray; }
    const QList<WEKPrintGridCanvasLabel> &labelsArray() const { return m_labelsArray; }
    qint64 columnNumber() const { return m_settings.columns; }
    qint64 lineNumber() const { return m_settings.lines; }
    qreal columnSpace() const { return m_settings.columnSpace; }
    qreal lineSpace() const { return m_settings.lineSpace; }
    qint64 textAlignment() const { return m_settings.alignment; }
    QFont displayFont() const { return m_settings.font; }
    QColor displayColor() const { return m_settings.color; }
    QImage drawnImage() const { return m_settings.image; }
    bool drawBorders() const { return m_settings.drawBorders; }
    qreal labelWidth() const { return m_labelWidth; }
    qreal labelHeight() const { return m_labelHeight; }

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
