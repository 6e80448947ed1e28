#include "WEKTextBlock.h"

#include "WEKTemplateValues_p.h"
#include "WEKText.h"

#include <QPainter>
#include <QPen>

WEKTextBlock::WEKTextBlock(const QRectF &frame, const QVariantMap &block)
    : m_frame(frame)
{
    setBlockData(block);
}

std::optional<QVariantMap> WEKTextBlock::defaultTextBlockWithString(const QString &string, const QRectF &frame)
{
    if (string.isNull())
        return std::nullopt;
    QVariantMap block;
    block.insert(QStringLiteral("blocktype"), 0);
    block.insert(QStringLiteral("blockfont"), WEKText::systemFont());
    block.insert(QStringLiteral("blockfontColor"), QColor(Qt::black));
    block.insert(QStringLiteral("blockListSeparatorColor"), QColor::fromRgbF(2 / 3.0, 2 / 3.0, 2 / 3.0));
    block.insert(QStringLiteral("blockOutlineStyle"), 2);
    block.insert(QStringLiteral("textblockDataString"), string);
    block.insert(QStringLiteral("textblockstringAlign"), 0);
    block.insert(QStringLiteral("blockWidth"), float(frame.width()));
    block.insert(QStringLiteral("blockHeight"), float(frame.height()));
    block.insert(QStringLiteral("blockOriginX"), float(frame.x()));
    block.insert(QStringLiteral("blockOriginY"), float(frame.y()));
    return block;
}

void WEKTextBlock::setBlockData(const QVariantMap &block)
{
    using namespace WEKTemplateValues;
    m_textFont = font(block, QStringLiteral("blockfont"), WEKText::systemFont());
    m_fontColor = color(block, QStringLiteral("blockfontColor"), Qt::black);
    m_separatorColor = color(block, QStringLiteral("blockListSeparatorColor"), Qt::black);
    m_outlineStyle = integer(block, QStringLiteral("blockOutlineStyle"), 0);
    m_textString = block.value(QStringLiteral("textblockDataString")).toString();
    m_stringAlign = integer(block, QStringLiteral("textblockstringAlign"), 2);
}

void WEKTextBlock::drawFromOriginPoint(QPainter &painter, const QPointF &origin) const
{
    const QRectF r = m_frame.translated(origin);
    painter.save();
    if (m_outlineStyle == 1 || m_outlineStyle == 2) {
        QPen pen(m_separatorColor.isValid() ? m_separatorColor : QColor(Qt::black));
        pen.setWidthF(1.0);
        if (m_outlineStyle == 2)
            pen.setDashPattern({5.0, 5.0, 5.0, 5.0});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
    if (!m_textString.isEmpty())
        WEKText::drawInRect(painter, r.adjusted(2, 2, -2, -2), m_textString, m_textFont,
                            m_fontColor.isValid() ? m_fontColor : QColor(Qt::black), int(m_stringAlign));
    painter.restore();
}
