#pragma once

#include "WEKTemplateBlock.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <optional>

// A text at a fixed place on a templated page, framed solid, dashed or not.
class WEKTextBlock : public WEKTemplateBlock
{
public:
    WEKTextBlock(const QRectF &frame, const QVariantMap &block);

    // A block dictionary for a dashed light-grey box with the text left
    // aligned in the system font; nothing for a null string.
    static std::optional<QVariantMap> defaultTextBlockWithString(const QString &string, const QRectF &frame);

    // Reads the look and the text from a block dictionary.
    void setBlockData(const QVariantMap &block);

    QFont textFont() const { return m_textFont; }
    void setTextFont(const QFont &font) { m_textFont = font; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &color) { m_fontColor = color; }
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color) { m_separatorColor = color; }
    // 0 none, 1 solid, 2 dashed; other values none.
    qint64 outlineStyle() const { return m_outlineStyle; }
    void setOutlineStyle(qint64 style) { m_outlineStyle = style; }
    QString textString() const { return m_textString; }
    void setTextString(const QString &text) { m_textString = text; }
    qint64 blockType() const { return m_blockType; }
    void setBlockType(qint64 type) { m_blockType = type; }
    qint64 stringAlign() const { return m_stringAlign; }
    void setStringAlign(qint64 align) { m_stringAlign = align; }
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame) { m_frame = frame; }

    void drawFromOriginPoint(QPainter &painter, const QPointF &origin) const override;

private:
    QFont m_textFont;
    QColor m_fontColor;
    QColor m_separatorColor;
    qint64 m_outlineStyle = 0;
    QString m_textString;
    qint64 m_blockType = 0;
    qint64 m_stringAlign = 2;
    QRectF m_frame;
};
