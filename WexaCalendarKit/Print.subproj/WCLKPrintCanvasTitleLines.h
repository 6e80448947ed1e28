#pragma once

#include "WEKPrintCanvasTextLine.h"

// A card's summary line: a small flag tinted in the category colour (an
// appointment flag for a timed event, an event flag for an all-day one),
// then the text 16 points in.
class WCLKPrintCanvasEventTitleLine : public WEKPrintCanvasTextLine
{
public:
    WCLKPrintCanvasEventTitleLine(const QString &string, const QFont &font, const QColor &color,
                                  const QColor &categoryColor, bool appointment);
    static std::shared_ptr<WCLKPrintCanvasEventTitleLine>
    textLineWithString(const QString &string, const QFont &font, const QColor &color, const QColor &categoryColor,
                       quint64 textAlignment, bool appointment);

    bool appointment() const { return m_appointment; }
    void setAppointment(bool appointment) { m_appointment = appointment; }
    // The flag a line draws (WCLKEventFlagImages): without a colour the plain
    // flag as it is, with one the tinted 12 × 10 flag. Made once per kind and
    // colour, so that a PDF holds each once.
    static QImage flagImage(bool appointment, const QColor &color);

    // Measured at the width left of the flag.
    void processCalculations() override;
    void drawCanvasAtPoint(QPainter &painter, const QPointF &point) const override;

private:
    bool m_appointment = true;
};

// A task card's priority row: the picture of the star count, then the text
// 20 points in; without a picture (no stars) the text starts at the left.
class WCLKPrintCanvasTaskPriorityLine : public WEKPrintCanvasTextLine
{
public:
    WCLKPrintCanvasTaskPriorityLine(const QString &string, const QFont &font, const QColor &color, qint64 priority);
    static std::shared_ptr<WCLKPrintCanvasTaskPriorityLine>
    textLineWithString(const QString &string, const QFont &font, const QColor &color, const QColor &categoryColor,
                       quint64 textAlignment, qint64 priority);

    qint64 priority() const { return m_priority; }
    void setPriority(qint64 stars) { m_priority = stars; }
    // The picture of 1 to 5 stars (18 × 10); null for any other count.
    static QImage priorityImage(qint64 stars);

    // Measured at the width left of the picture.
    void processCalculations() override;
    void drawCanvasAtPoint(QPainter &painter, const QPointF &point) const override;

private:
    qint64 m_priority = 0;
};
