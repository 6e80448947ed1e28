#include "WABPluginLayout.h"

#include "WABGroupLayout.h"

using WABGroupLayout::flipped;

namespace WABPluginLayout {

QRect pluginContent(const QSize &size, int delta)
{
    return flipped(delta, 0, size.width() - 2 * delta, size.height() - 17, size.height());
}

QRect pluginCorner(const QSize &size, const QSize &cornerSize)
{
    return flipped(size.width() - cornerSize.width(), size.height() - 17, cornerSize.width(), cornerSize.height(),
                   size.height());
}

QRect pluginTitleBand(const QSize &size)
{
    return flipped(0, size.height() - 17, size.width(), 17, size.height());
}

QRect pluginTitleLine(const QSize &size)
{
    return flipped(0, size.height() - 17, size.width(), 1, size.height());
}

QRect pluginTitleShadowRect(const QSize &size)
{
    return flipped(0, size.height() - 19, size.width(), 17, size.height());
}

QRect pluginTitleTextRect(const QSize &size)
{
    return flipped(0, size.height() - 18, size.width(), 17, size.height());
}

RelatedFrames relatedFrames(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    return {flipped(0, h - 21, w, 21, h), flipped(0, 0, w, h - 21, h)};
}

SubRelatedFrames subRelatedFrames(const QSize &size, bool drawLine)
{
    const int w = size.width();
    const int h = size.height();
    SubRelatedFrames frames;
    frames.content = flipped(0, 26, w, h - 26 - (drawLine ? 1 : 0), h);
    frames.bar = flipped(0, 1, w, 24, h);
    if (drawLine)
        frames.line = flipped(0, h - 1, w, 1, h);
    return frames;
}

std::optional<RelatedComFrames> relatedComFrames(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    if (h <= 24)
        return std::nullopt;
    return RelatedComFrames{flipped(0, h - 20, w, 20, h), flipped(0, 26, w, h - 46, h), flipped(0, 0, w, 26, h)};
}

} // namespace WABPluginLayout
