#include "WABListAppearance.h"

#include "WABListDisplay.h"

#include "WTKDetailsView.h"
#include "WTKScrollView.h"
#include "WTKSplitView.h"
#include "WTKTableView.h"

#include <QApplication>
#include <QHeaderView>

void WABApplyListRowSize(QTableView *table, const QString &setting)
{
    Q_ASSERT(table);
    const WABListRowSize size = WABListRowSize::forSetting(setting);
    // The sizes are given in the points of a 72 dpi screen, where a point is
    // a pixel: as pixels they keep their measure beside the window's text
    // (as points they came out a third larger). The window's family.
    QFont font = QApplication::font(table);
    font.setPixelSize(size.pointSize);
    table->setFont(font);
    // The size is the cells'; the column titles keep the window's font, or
    // they no longer fit their columns.
    table->horizontalHeader()->setFont(QApplication::font(table->horizontalHeader()));
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(size.rowHeight);
    table->viewport()->update();
}

void WABApplyListAlternateColor(WTKTableView *table, const QColor &color)
{
    Q_ASSERT(table);
    table->setUsesAlternatingRowBackgroundColors(color.isValid());
    table->setBgAlternateColor(color.isValid() ? color : QColor());
    table->viewport()->update();
}

void WABApplyPlainListAlternateColor(QTableView *table, const QColor &color)
{
    Q_ASSERT(table);
    table->setAlternatingRowColors(color.isValid());
    if (color.isValid()) {
        QPalette palette = table->palette();
        palette.setColor(QPalette::AlternateBase, color);
        table->setPalette(palette);
    }
    table->viewport()->update();
}

void WABApplyDetailsBackground(WTKDetailsView *inspector, WTKScrollView *scroll, const QColor &color)
{
    const QColor background = color.isValid() ? color : QColor(Qt::white);
    if (inspector)
        inspector->setBackgroundColor(background);
    if (scroll) {
        QPalette palette = scroll->viewport()->palette();
        palette.setColor(QPalette::Window, background);
        scroll->viewport()->setPalette(palette);
        scroll->viewport()->update();
    }
}

int WABDetailsPaneWidth(const QVariant &sizeIndex)
{
    bool ok = false;
    const int step = sizeIndex.toInt(&ok);
    if (!sizeIndex.isValid() || !ok || step < 0 || step > 2)
        return 280;
    return 280 + 50 * step;
}

void WABApplyDetailsPaneWidth(WTKSplitView *split, int width)
{
    Q_ASSERT(split);
    if (split->count() < 2)
        return;
    split->setSplitterLength(width);
    const QList<int> sizes = split->sizes();
    if (sizes.value(1) == 0)
        return;
    split->setSizes({qMax(0, sizes.value(0) + sizes.value(1) - width), width});
}
