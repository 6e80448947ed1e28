#include "WABProjectTableView.h"

#include <QCoreApplication>

#include "WTKTableViewDelegate.h"

#include "WFKColorAdditions.h"

#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

WABProjectTableView::WABProjectTableView(QWidget *parent) : WABCategoryPanelListView(parent)
{
    setAccessibleName(QCoreApplication::translate("WABAccessibleNames", "Projects"));
    // The gradient is drawn under the cells; the cells draw no selection.
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, Qt::transparent);
    colours.setColor(QPalette::HighlightedText, palette().color(QPalette::Text));
    setPalette(colours);
}

WABProjectTableView::~WABProjectTableView() = default;

QList<QPair<int, int>> WABProjectTableView::selectionRuns(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<QPair<int, int>> runs;
    for (int row : rows) {
        if (!runs.isEmpty() && runs.last().second + 1 == row)
            runs.last().second = row;
        else
            runs.append({row, row});
    }
    return runs;
}

QPair<QColor, QColor> WABProjectTableView::selectionColors(bool focusedInKeyWindow)
{
    if (focusedInKeyWindow)
        return {WFKColorAdditions::lighterBlueGradientColor(), WFKColorAdditions::darkerBlueGradientColor()};
    // White 0.8 down to the system's light grey (white 2/3).
    return {QColor::fromRgbF(0.8, 0.8, 0.8), QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3)};
}

bool WABProjectTableView::drawsFocusedSelection() const
{
    return isActiveWindow() && hasFocus();
}

void WABProjectTableView::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), palette().color(QPalette::Base));
        // Alternate rows in their colour, running on below the last row.
        const int step = verticalHeader()->defaultSectionSize();
        if (usesAlternatingRowBackgroundColors() && bgAlternateColor().isValid() && step > 0) {
            const int count = model() ? model()->rowCount(rootIndex()) : 0;
            const int end = count ? rowViewportPosition(count - 1) + rowHeight(count - 1) : -verticalOffset();
            for (int row = 1, top = 0; top <= event->rect().bottom(); row += 2) {
                top = row < count ? rowViewportPosition(row) : end + (row - count) * step;
                const int height = row < count ? rowHeight(row) : step;
                if (top + height >= event->rect().top())
                    painter.fillRect(QRect(0, top, viewport()->width(), height), bgAlternateColor());
            }
        }
        QList<int> rows;
        if (selectionModel()) {
            for (const QModelIndex &index : selectionModel()->selectedRows())
                rows.append(index.row());
        }
        const QPair<QColor, QColor> colours = selectionColors(drawsFocusedSelection());
        for (const QPair<int, int> &run : selectionRuns(rows)) {
            const int top = rowViewportPosition(run.first);
            const int bottom = rowViewportPosition(run.second) + rowHeight(run.second);
            const QRect block(0, top, viewport()->width(), bottom - top);
            QLinearGradient gradient(block.topLeft(), block.bottomLeft());
            gradient.setColorAt(0, colours.first);
            gradient.setColorAt(1, colours.second);
            painter.fillRect(block, gradient);
        }
    }
    // The plain table draws the cells over it (the toolkit table's own flat
    // selection is left out).
    QTableView::paintEvent(event);
}

// The selection turns blue or grey with the focus.
void WABProjectTableView::focusInEvent(QFocusEvent *event)
{
    WABCategoryPanelListView::focusInEvent(event);
    viewport()->update();
}

void WABProjectTableView::focusOutEvent(QFocusEvent *event)
{
    WABCategoryPanelListView::focusOutEvent(event);
    viewport()->update();
}

void WABProjectTableView::changeEvent(QEvent *event)
{
    WTKTableView::changeEvent(event);
    // The window gaining or losing key status turns the selection blue or grey.
    if (event->type() == QEvent::ActivationChange)
        viewport()->update();
}

void WABProjectTableView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    WTKTableView::selectionChanged(selected, deselected);
    viewport()->update();
}

void WABProjectTableView::forward(const char *selector, QObject *sender)
{
    if (auto *target = dynamic_cast<QObject *>(delegate()))
        platform::sendSelector(target, QByteArray(selector), sender);
}

void WABProjectTableView::markProjectWithLabelActivated(QObject *sender)
{
    forward("markProjectWithLabelActivated:", sender);
}
void WABProjectTableView::openInSeparateWindow(QObject *sender) { forward("openInSeparateWindow:", sender); }
void WABProjectTableView::edit(QObject *sender) { forward("edit:", sender); }
void WABProjectTableView::quickEdit(QObject *sender) { forward("quickEdit:", sender); }
void WABProjectTableView::delete_(QObject *sender) { forward("delete:", sender); }
void WABProjectTableView::completeProject(QObject *sender) { forward("completeProject:", sender); }
void WABProjectTableView::archiveProject(QObject *sender) { forward("archiveProject:", sender); }
void WABProjectTableView::print(QObject *sender) { forward("print:", sender); }
void WABProjectTableView::changePriority(QObject *sender) { forward("changePriority:", sender); }
void WABProjectTableView::undo(QObject *sender) { forward("undo:", sender); }
