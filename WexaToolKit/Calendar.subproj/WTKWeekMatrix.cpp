#include "WTKWeekMatrix.h"

#include "WTKCalendarRules.h"

#include "WTKFontAdditions.h"

#include <QMouseEvent>
#include <QPainter>

WTKWeekMatrix::WTKWeekMatrix(QWidget *parent)
    : QWidget(parent)
{
    m_cellEnabled.fill(true);
    resize(22, 149);
}

WTKWeekMatrix::~WTKWeekMatrix() = default;

QString WTKWeekMatrix::titleOfCell(int tag) const
{
    return (tag >= 0 && tag < 6) ? m_titles[tag] : QString();
}

void WTKWeekMatrix::setTitleOfCell(int tag, const QString &title)
{
    if (tag >= 0 && tag < 6)
        m_titles[tag] = title;
}

bool WTKWeekMatrix::isCellEnabled(int tag) const
{
    return tag >= 0 && tag < 6 && m_cellEnabled[tag];
}

void WTKWeekMatrix::setCellEnabled(int tag, bool enabled)
{
    if (tag >= 0 && tag < 6)
        m_cellEnabled[tag] = enabled;
}

void WTKWeekMatrix::selectRow(int row)
{
    m_selected = (row >= 0 && row < 6) ? row : -1;
    update();
}

void WTKWeekMatrix::deselectAllCells()
{
    m_selected = -1;
}

void WTKWeekMatrix::setBackgroundColor(const QColor &color)
{
    if (color.isValid())
        m_background = color;
}

void WTKWeekMatrix::setSelectionColor(const QColor &color)
{
    if (color.isValid())
        m_selection = color;
}

void WTKWeekMatrix::setControlSize(int size)
{
    if (size == m_controlSize)
        return;
    m_controlSize = size;
    if (size == 0) {
        m_cellSize = QSize(22, 24);
        m_spacing = QSize(1, 1);
    } else if (size == 1) {
        m_cellSize = QSize(21, 18);
        m_spacing = QSize(0, 1);
    }
    update();
}

int WTKWeekMatrix::rowAt(const QPointF &point) const
{
    return WTKCalendarRules::cellAt(point, QSizeF(width(), m_cellSize.height()), QSizeF(0, m_spacing.height()), 6, 1);
}

void WTKWeekMatrix::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_enabled)
        return;
    const int row = rowAt(event->position());
    if (row < 0 || !m_cellEnabled[row])
        return;
    m_selected = row;
    if (m_action)
        m_action();
    update();
}

void WTKWeekMatrix::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_enabled) {
        mousePressEvent(event);
        return;
    }
    const int row = rowAt(event->position());
    if (row < 0 || !m_cellEnabled[row] || !m_weekDoubleClick || !m_doubleAction)
        return;
    m_weekDoubleClick(m_titles[row]);
    m_doubleAction();
}

void WTKWeekMatrix::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool small = m_controlSize == 1;
    if (!m_leopard) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_background);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const int pitch = m_cellSize.height() + m_spacing.height();
    if (m_selected >= 0 && !m_leopard) {
        const qreal side = small ? 20 : 24;
        p.setBrush(m_selection);
        p.drawRoundedRect(QRectF(0, m_selected * pitch, std::min<qreal>(side, width()), m_cellSize.height()), 6, 6);
    }
    for (int row = 0; row < 6; ++row) {
        if (m_titles[row].isEmpty())
            continue;
        const QRectF cell(0, row * pitch, width(), m_cellSize.height());
        QFont font = this->font();
        QColor color = Qt::white;
        if (m_leopard) {
            const bool selected = row == m_selected;
            const int size = (small ? 8 : 10) + (selected ? 1 : 0);
            font = WTKFontAdditions::boldDetailsFontWithSize(size).value_or(font);
            font.setBold(true);
            font.setPixelSize(size);
            color = QColor::fromRgbF(selected ? 0.2f : 0.4f, selected ? 0.2f : 0.4f, selected ? 0.2f : 0.4f, 0.9f);
            p.setFont(font);
            p.setPen(QColor::fromRgbF(1, 1, 1, 0.9f));
            p.drawText(cell.translated(0, 1), Qt::AlignCenter, m_titles[row]);
        } else {
            font.setPixelSize(small ? 9 : 11);
            p.setFont(font);
        }
        if (!m_cellEnabled[row])
            color.setAlphaF(color.alphaF() * 0.45f);
        p.setPen(color);
        p.drawText(cell, Qt::AlignCenter, m_titles[row]);
    }
}
