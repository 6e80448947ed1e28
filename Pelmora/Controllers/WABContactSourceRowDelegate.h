#pragma once

#include "WTKImageTextCellDelegate.h"

// Draws the rows of the modules' sources outlines (contacts, tasks and
// events) with the toolkit's image-text cell, as the contacts' group
// outline draws its own, from the image, number, progress and offline
// roles of WABNodeListModel: the system font of 11 points (bold 11), black
// text on the pattern background, the source's icon, its count as the
// second part (in bold 11) while the model gives one, the progress square while the source
// loads and, for an offline source that is not loading, grey text and the
// offline button at the right end. Rows are `rowHeight` high.
//
// The offline button calls `offlineButtonActivated(QObject *)` of its
// target with the outline; the row it was pressed on is lastTrackedIndex().
class WABContactSourceRowDelegate : public WTKImageTextCellDelegate
{
    Q_OBJECT

public:
    WABContactSourceRowDelegate(int rowHeight, QObject *buttonTarget, QObject *parent = nullptr);

    // The offline button's pictures, 14 by 14: a red disc with a white
    // exclamation mark, and its reverse on a selected row.
    static QImage offlineImage(bool selected);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_rowHeight;
};
