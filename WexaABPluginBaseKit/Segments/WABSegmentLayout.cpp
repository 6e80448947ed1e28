#include "WABSegmentLayout.h"

#include <QList>
#include <QSize>

namespace WABSegmentLayout {

Piece pieceForSegment(int index, int count)
{
    if (index == 0)
        return Piece::Left;
    return index == count - 1 ? Piece::Right : Piece::Center;
}

QRect segmentFrame(int index) { return {segmentWidth * index, 0, segmentWidth, segmentHeight}; }

std::optional<QRect> separatorRect(const QSize &redrawn, bool rightButton, bool on)
{
    if (rightButton || on)
        return std::nullopt;
    return QRect(redrawn.width() - 1, 0, 1, redrawn.height() - 2);
}

QColor separatorColor(bool windowLooksActive)
{
    const int white = qRound((windowLooksActive ? 0.314 : 0.604) * 255);
    return {white, white, white};
}

int segmentWithTag(const QList<int> &tags, int tag)
{
    int found = -1;
    for (int i = 0; i < tags.size(); ++i)
        if (tags.at(i) == tag)
            found = i; // the walk goes to the end: the last one wins
    return found;
}

} // namespace WABSegmentLayout
