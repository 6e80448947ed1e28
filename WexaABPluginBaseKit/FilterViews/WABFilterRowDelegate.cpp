#include "WABFilterRowDelegate.h"

#include "WABFilterRowArtwork.h"

#include "WBRKCalendarElementGroup.h"
#include "WFKColorAdditions.h"
#include "WFKImageAdditions.h"
#include "WTKButtonCellBase.h"

#include "platform/ui/ArrangedObjectsModel.h"

WABFilterRowDelegate::WABFilterRowDelegate(DrawingFor drawingFor, QObject *actionTarget, QObject *parent)
    : WABFilterRowDelegate(
          DrawingAt([drawingFor = std::move(drawingFor)](const QModelIndex &index) {
              QObject *object = index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>();
              return drawingFor ? drawingFor(index.row(), object) : WABFilterRowDrawing();
          }),
          actionTarget, parent)
{
}

WABFilterRowDelegate::WABFilterRowDelegate(DrawingAt drawing, QObject *actionTarget, QObject *parent)
    : WTKImageTextCellDelegate(parent)
    , m_drawingAt(std::move(drawing))
{
    WTKImageTextCell &shared = cell();
    shared.setDrawPatternBackground(true);
    shared.setFont(WTKButtonCellBase::systemFont(11));
    shared.setBoldFont(WTKButtonCellBase::systemFont(11, true));
    QFont second(QStringLiteral("Helvetica"));
    second.setBold(true);
    second.setPointSizeF(10);
    shared.setSecondPartFont(second);
    WABFilterRowArtwork::setFindButtonImages(shared);
    shared.setRightActionButtonTarget(actionTarget);
    shared.setRightActionButtonAction("clickActionActivated");
    shared.setAlmostRightActionButtonTarget(actionTarget);
    shared.setAlmostRightActionButtonAction("clickActionActivated");
    setWillDisplayCell([this](WTKImageTextCell &row, const QModelIndex &index) {
        applyDrawing(row, drawingAt(index));
    });
}

WABFilterRowDelegate::WABFilterRowDelegate(WABFilterKind kind, std::function<QString()> allImageName,
                                           QObject *actionTarget, QObject *parent)
    : WABFilterRowDelegate(
          [kind, allImageName = std::move(allImageName)](int row, QObject *object) {
              WABFilterRowDrawing drawing;
              drawing.look = WABFilterRowLookFor(rowOf(qobject_cast<WBRKCalendarElementGroup *>(object)), row, kind,
                                                 allImageName ? allImageName() : QString());
              drawing.image = image(drawing.look.imageName);
              return drawing;
          },
          actionTarget, parent)
{
    // Of a task or event filter only the small button of a contact row
    // reaches the filter; what the Find button does is the module's.
    cell().setRightActionButtonTarget(nullptr);
    cell().setRightActionButtonAction({});
    WABFilterRowArtwork::setRowButtonImages(cell());
}

WABFilterRow WABFilterRowDelegate::rowOf(const WBRKCalendarElementGroup *group)
{
    WABFilterRow row;
    if (!group)
        return row;
    row.order = group->order();
    row.reference = group->reference();
    row.name = group->name();
    row.selectable = group->isSelectable();
    row.hasSearchPredicate = !group->search().isEmpty();
    return row;
}

QImage WABFilterRowDelegate::image(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QImage named = WFKImageAdditions::namedImage(name);
    return named.isNull() ? WABFilterRowArtwork::image(name) : named;
}

void WABFilterRowDelegate::applyDrawing(WTKImageTextCell &cell, const WABFilterRowDrawing &drawing)
{
    const WABFilterRowLook &look = drawing.look;
    cell.setGroupPattern(look.groupPattern);
    cell.setShowSecondActionCell(look.showSecondAction);
    cell.setShowActionCell(look.showFindButton);
    cell.setTabulationWidth(look.tabulationWidth);
    cell.setTextColor(look.groupPattern ? WFKColorAdditions::groupTextColor() : QColor(Qt::black));
    cell.setFont(WTKButtonCellBase::systemFont(11, look.bold));
    cell.setTopAligned(look.topAligned);
    cell.setDeltaTopAlignment(look.topAligned ? look.topOffset : cell.deltaTopAlignment());
    cell.setImage(look.groupPattern ? QImage() : drawing.image);
}

WABFilterRowDrawing WABFilterRowDelegate::drawingAt(const QModelIndex &index) const
{
    return m_drawingAt ? m_drawingAt(index) : WABFilterRowDrawing();
}

QSize WABFilterRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const WABFilterRowDrawing drawing = drawingAt(index);
    return QSize(WTKImageTextCellDelegate::sizeHint(option, index).width(),
                 WABFilterRowHeight(!drawing.look.groupPattern, index.row()));
}
