#include "WEKListPage.h"

#include "WEKListView.h"
#include "WEKTemplateValues_p.h"
#include "WEKTextBlock.h"

#include <QPainter>

WEKListPage::WEKListPage(const QRectF &frame)
    : m_frame(frame)
{
}

QVariantList WEKListPage::setBlocksData(const QVariantList &texts, const QVariantList &lists)
{
    m_blockViews.clear();
    QVariantList carried;
    for (const QVariant &value : texts) {
        const QVariantMap block = value.toMap();
        if (const std::optional<QRectF> frame = WEKTemplateValues::frame(block))
            m_blockViews.push_back(std::make_unique<WEKTextBlock>(*frame, block));
    }
    for (const QVariant &value : lists) {
        const QVariantMap block = value.toMap();
        const QVariant configuration = block.value(QStringLiteral("blockListConfiguration"));
        if (!configuration.isValid())
            continue;
        const std::optional<QRectF> frame = WEKTemplateValues::frame(configuration.toMap());
        if (!frame)
            continue;
        auto list = std::make_unique<WEKListView>(*frame);
        if (const std::optional<QVariantMap> rest = list->setListDataDictionary(block))
            carried.append(*rest);
        m_blockViews.push_back(std::move(list));
    }
    return carried;
}

void WEKListPage::drawPage(QPainter &painter) const
{
    if (m_bgColor.isValid())
        painter.fillRect(QRectF(QPointF(0, 0), m_frame.size()), m_bgColor);
    for (const auto &block : m_blockViews)
        block->drawFromOriginPoint(painter, m_frame.topLeft());
}
