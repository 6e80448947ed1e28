#include "WABBoxLayout.h"

namespace WABBoxLayout {

QList<QRect> hboxFrames(const QList<Item> &items, int width)
{
    QList<QRect> frames;
    int x = 4;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRect own = items.at(i).frame;
        if (i == items.size() - 1) {
            frames.append(QRect(x + 2, own.y(), width - x - 10, own.height()));
        } else if (items.at(i).hidden) {
            frames.append(own);
        } else {
            x += 4;
            frames.append(QRect(QPoint(x, own.y()), own.size()));
            x += own.width();
        }
    }
    return frames;
}

QList<QRect> superHBoxFrames(const QList<Item> &items, int width)
{
    QList<QRect> frames;
    if (items.size() < 2) {
        for (const Item &item : items)
            frames.append(item.frame);
        return frames;
    }
    int x = 4;
    for (qsizetype i = 0; i < items.size() - 2; ++i) {
        const QRect own = items.at(i).frame;
        x += 4;
        frames.append(QRect(QPoint(x, own.y()), own.size()));
        x += own.width();
    }
    const QRect stretching = items.at(items.size() - 2).frame;
    const Item &last = items.last();
    if (last.hidden) {
        frames.append(QRect(x + 2, stretching.y(), width - x - 10, stretching.height()));
        frames.append(last.frame);
    } else {
        const QRect stretched(x + 2, stretching.y(), width - x - 12 - last.frame.width(), stretching.height());
        frames.append(stretched);
        frames.append(QRect(x + 2 + stretched.width(), stretched.y(), last.frame.width(), last.frame.height()));
    }
    return frames;
}

} // namespace WABBoxLayout
