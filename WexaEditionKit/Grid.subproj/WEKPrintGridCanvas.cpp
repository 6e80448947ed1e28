#include "WEKPrintGridCanvas.h"

#include <QPainter>

WEKPrintGridCanvas::WEKPrintGridCanvas(const QRectF &frame, const Settings &settings)
    : m_frame(frame), m_settings(settings)
{
    m_settings.columns = std::max<qint64>(1, m_settings.columns);
    m_settings.lines = std::max<qint64>(1, m_settings.lines);
    const qreal lines = qreal(m_settings.lines), columns = qreal(m_settings.columns);
    m_labelHeight = (frame.height() - (lines - 1) * m_settings.lineSpace) / lines;
    m_labelWidth = (frame.width() - (columns - 1) * m_settings.columnSpace) / columns;
}

WEKPrintGridCanvas::WEKPrintGridCanvas(const QRectF &frame, const Settings &settings, const QStringList &texts)
    : WEKPrintGridCanvas(frame, settings)
{
    // The following sheets are made in a loop, each owned by the one before.
    QStringList rest = setupDataArray(texts);
    WEKPrintGridCanvas *sheet = this;
    while (!rest.isEmpty()) {
        auto next = std::unique_ptr<WEKPrintGridCanvas>(new WEKPrintGridCanvas(frame, settings));
        rest = next->setupDataArray(rest);
        next->m_isFirstPage = false;
        next->m_previousPage = sheet;
        sheet->m_nextPage = std::move(next);
        sheet = sheet->m_nextPage.get();
    }
}

WEKPrintGridCanvas::~WEKPrintGridCanvas()
{
    std::unique_ptr<WEKPrintGridCanvas> next = std::move(m_nextPage);
    while (next)
        next = std::move(next->m_nextPage);
}

QStringList WEKPrintGridCanvas::setupDataArray(const QStringList &texts)
{
    const qsizetype perSheet = qsizetype(m_settings.lines * m_settings.columns);
    m_dataArray = texts.mid(0, perSheet);
    processLabels();
    return texts.size() > perSheet ? texts.mid(perSheet) : QStringList();
}

QRectF WEKPrintGridCanvas::labelFrame(qsizetype k) const
{
    const qsizetype r = k / m_settings.columns, c = k % m_settings.columns;
    return QRectF(c * (m_labelWidth + m_settings.columnSpace), r * (m_labelHeight + m_settings.lineSpace),
                  m_labelWidth, m_labelHeight);
}

void WEKPrintGridCanvas::processLabels()
{
    m_labelsArray.clear();
    for (qsizetype k = 0; k < m_dataArray.size(); ++k) {
        const QString text = m_dataArray[k].isEmpty() ? QStringLiteral(" ") : m_dataArray[k];
        m_labelsArray.append(WEKPrintGridCanvasLabel(text, labelFrame(k), m_settings.font, m_settings.color,
                                                     m_settings.alignment, m_settings.image,
                                                     m_settings.drawBorders));
    }
}

void WEKPrintGridCanvas::setFrame(const QRectF &frame)
{
    m_frame = frame;
    for (qsizetype k = 0; k < m_labelsArray.size(); ++k)
        m_labelsArray[k].setFrame(labelFrame(k));
}

void WEKPrintGridCanvas::drawPage(QPainter &painter) const
{
    for (const WEKPrintGridCanvasLabel &label : m_labelsArray)
        label.draw(painter);
}

WEKPrintGridCanvas *WEKPrintGridCanvas::firstPage()
{
    WEKPrintGridCanvas *sheet = this;
    while (sheet->m_previousPage && !sheet->m_isFirstPage)
        sheet = sheet->m_previousPage;
    return sheet;
}

WEKPrintGridCanvas *WEKPrintGridCanvas::lastPage()
{
    WEKPrintGridCanvas *sheet = this;
    while (sheet->m_nextPage)
        sheet = sheet->m_nextPage.get();
    return sheet;
}

WEKPrintGridCanvas *WEKPrintGridCanvas::pageAtIndex(qint64 index)
{
    if (index < 0)
        return nullptr;
    WEKPrintGridCanvas *sheet = firstPage();
    for (qint64 i = 0; i < index && sheet; ++i)
        sheet = sheet->m_nextPage.get();
    return sheet;
}

QList<const WEKPage *> WEKPrintGridCanvas::pages()
{
    QList<const WEKPage *> out;
    for (WEKPrintGridCanvas *sheet = firstPage(); sheet; sheet = sheet->m_nextPage.get())
        out.append(sheet);
    return out;
}
