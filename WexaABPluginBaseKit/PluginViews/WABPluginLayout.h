#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// The layouts of the module frames and related panes, as plain functions
// (the container's coordinates, y down).
namespace WABPluginLayout {

// Plug-in view: a 17-point title band on top; the content under it, inset
// by delta on both sides; the corner view at the band's right end.
QRect pluginContent(const QSize &size, int delta);
QRect pluginCorner(const QSize &size, const QSize &cornerSize);
QRect pluginTitleBand(const QSize &size);
QRect pluginTitleLine(const QSize &size);
QRect pluginTitleShadowRect(const QSize &size);
QRect pluginTitleTextRect(const QSize &size);

// Related view: a 21-point strip on top and the content under it.
struct RelatedFrames
{
    QRect strip;
    QRect content;
};
RelatedFrames relatedFrames(const QSize &size);

// Sub-related view: the content over a 24-point button bar (one point above
// the bottom); with the top line the content is one point shorter.
struct SubRelatedFrames
{
    QRect content;
    QRect bar;
    std::optional<QRect> line;
};
SubRelatedFrames subRelatedFrames(const QSize &size, bool drawLine);

// Related communications view: a 20-point strip on top, the content, a
// 26-point bar along the bottom; nothing for a view 24 points high or less.
struct RelatedComFrames
{
    QRect strip;
    QRect content;
    QRect bar;
};
std::optional<RelatedComFrames> relatedComFrames(const QSize &size);

} // namespace WABPluginLayout
