#include "PHSunslateListView.h"

#include "PHSunslateDrawing.h"
#include "PHStrings.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using PHSunslateDayList::Row;
using PHSunslateDayList::RowKind;

PHSunslateListView::PHSunslateListView(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PHSunslateListView::setRows(const QList<Row> &rows)
{
    m_rows = rows;
    // The rows are painted: what they say is told to assistive technologies.
    QStringList described;
    for (const Row &row : m_rows) {
        QString text = row.subtitle.isEmpty() ? row.text : row.text + QStringLiteral(", ") + row.subtitle;
        if (row.kind == RowKind::Task && row.checked)
            text += QStringLiteral(" (%1)").arg(PHLocalized("done"));
        described << text;
    }
    setAccessibleName(described.join(QStringLiteral("; ")));
    if (m_selected >= m_rows.size())
        m_selected = -1;
    updateGeometry();
    resize(width(), sizeHint().height());
    update();
}

void PHSunslateListView::setSelectedRow(int row)
{
    m_selected = row >= 0 && row < m_rows.size() ? row : -1;
    update();
}

QSize PHSunslateListView::sizeHint() const
{
    int height = 0;
    for (const Row &row : m_rows)
        height += row.height + PHSunslateDrawing::rowSpacing;
    return {PHSunslateDrawing::windowWidth, height};
}

void PHSunslateListView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QList<QRect> rects = PHSunslateDrawing::rowRects(m_rows, width());
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows[i];
        PHSunslateDrawing::drawRow(painter, rects[i], row, i == m_selected, hasFocus() && isActiveWindow());
        // Every record's row has its box: a task's as it stands, an event's
        // and a birthday's disabled.
        if (row.kind == RowKind::Task)
            PHSunslateDrawing::drawCheck(painter, PHSunslateDrawing::checkRect(rects[i]), row.checked, row.checkable);
        else if (row.kind == RowKind::Event || row.kind == RowKind::Birthday)
            PHSunslateDrawing::drawCheck(painter, PHSunslateDrawing::checkRect(rects[i]), false, false);
    }
}

int PHSunslateListView::rowAt(const QPoint &point) const
{
    const QList<QRect> rects = PHSunslateDrawing::rowRects(m_rows, width());
    // The point below a row is the row's.
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].adjusted(0, 0, 0, PHSunslateDrawing::rowSpacing).contains(point))
            return i;
    }
    return -1;
}

void PHSunslateListView::toggle(int row)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != RowKind::Task || !m_rows[row].checkable)
        return;
    Q_EMIT taskToggled(m_rows[row].index, !m_rows[row].checked);
}

void PHSunslateListView::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint());
    setSelectedRow(row);
    if (row >= 0) {
        const QRect rect = PHSunslateDrawing::rowRects(m_rows, width()).at(row);
        // The whole check column takes the click, not only the box.
        if (event->position().x() >= rect.right() - PHSunslateDrawing::checkColumnWidth)
            toggle(row);
    }
}

void PHSunslateListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space: toggle(m_selected); break;
    case Qt::Key_Down: setSelectedRow(std::min<int>(m_selected + 1, m_rows.size() - 1)); break;
    case Qt::Key_Up: setSelectedRow(std::max(m_selected - 1, 0)); break;
    default: QWidget::keyPressEvent(event);
    }
}

void PHSunslateListView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void PHSunslateListView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void PHSunslateListView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}
