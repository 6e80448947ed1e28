#pragma once

#include "WEKPage.h"
#include "WEKTemplateBlock.h"

#include <QColor>
#include <QVariantList>

#include <memory>
#include <vector>

// One page of a templated printout: its text blocks, then its list blocks,
// over an optional background colour.
class WEKListPage : public WEKPage
{
public:
    explicit WEKListPage(const QRectF &frame);

    QRectF frame() const override { return m_frame; }
    void drawPage(QPainter &painter) const override;

    // Makes the page's blocks from text block and list block dictionaries
    // (those without their four frame values are left out); answers the
    // list block dictionaries carried to the next page.
    QVariantList setBlocksData(const QVariantList &texts, const QVariantList &lists);

    const std::vector<std::unique_ptr<WEKTemplateBlock>> &blockViews() const { return m_blockViews; }
    // The blocks the page draws, in drawing order, in place of its own.
    void setBlockViews(std::vector<std::unique_ptr<WEKTemplateBlock>> views) { m_blockViews = std::move(views); }
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor &color) { m_bgColor = color; }

private:
    QRectF m_frame;
    std::vector<std::unique_ptr<WEKTemplateBlock>> m_blockViews;
    QColor m_bgColor;
};
