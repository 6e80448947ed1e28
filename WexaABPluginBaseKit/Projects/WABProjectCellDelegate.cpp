#include "WABProjectCellDelegate.h"

#include "WABListCellPainter.h"
#include "WABListDisplay.h"
#include "WABProjectBrowserRules.h"

#include "WABProject.h"
#include "WTKDetailRowSupport.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QApplication>
#include <QPainter>

WABProjectCellDelegate::WABProjectCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QFont WABProjectCellDelegate::titleFont(const QWidget *table, const QFont &regular)
{
    const QVariant size = table ? table->property("boldFontSize") : QVariant();
    if (size.isValid() && size.toDouble() > 0) {
        // The toolkit's face, at the list's unit of size.
        QFont bold = WTKDetailRows::boldDetailsFontWithSize(qRound(size.toDouble()));
        bold.setPixelSize(qRound(size.toDouble()));
        bold.setBold(true);
        return bold;
    }
    QFont bold = regular;
    bold.setBold(true);
    return bold;
}

void WABProjectCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const auto *model = qobject_cast<const platform::ArrangedObjectsModel *>(index.model());
    const QString identifier = model ? model->columnKeyPaths().value(index.column()) : QString();
    const auto *project
        = qobject_cast<WABProject *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
    if (!project || !WABProjectBrowserRules::isDrawnColumn(identifier)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The selection and the row's background, as the list draws them.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString shown = opt.text;
    opt.text.clear();
    opt.icon = QIcon();
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const QColor text = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    WABListCellLook look = WABProjectBrowserRules::cellLook(project, identifier, now());
    if (WABListCellPainter::drawImage(painter, option.rect, look.imageName))
        return;
    QFont font = opt.font;
    if (identifier == QLatin1String("summary")) {
        font = titleFont(opt.widget, opt.font);
        look.mainTitle = QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    WABListCellPainter::drawTitle(painter, option.rect, look, font, text);
}
