#include "WABListAppearance.h"

#include "WABListDisplay.h"

#include "WTKTableView.h"

#include <QHeaderView>

void WABApplyListRowSize(WTKTableView *table, const QString &setting)
{
    Q_ASSERT(table);
    const WABListRowSize size = WABListRowSize::forSetting(setting);
    QFont font(QStringLiteral("Lucida Grande"));
    font.setPointSize(size.pointSize);
    table->setFont(font);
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
