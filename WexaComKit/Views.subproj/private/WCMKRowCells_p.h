#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaComKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaComKit itself and its own tests can include it.
//

#include "WTKImageTextCellDelegate.h"

// The second part of a row's image-text cell (a linked communication's second
// summary, a group's member count, an attached file's size).
constexpr int kWCMKSecondPartRole = Qt::UserRole + 1;

// The rows of the edition's lists (links, people, attached files):
// image-text cells 20 points high, whatever room the list offers.
class WCMKRowCells : public WTKImageTextCellDelegate
{
public:
    using WTKImageTextCellDelegate::WTKImageTextCellDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem row = option;
        row.rect.setHeight(0);
        return {WTKImageTextCellDelegate::sizeHint(row, index).width(), 20};
    }
};
