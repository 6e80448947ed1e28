#pragma once

#include "WTKImageTextCell.h"
#include "platform/ui/Painting.h"

// The image-text cell of large rows: the main title with a second line
// under it in a font and colour of its own. The second line shows only
// when the cell also has an image.
class WTKLargeImageTextCell : public WTKImageTextCell
{
public:
    WTKLargeImageTextCell();
    ~WTKLargeImageTextCell() override;

    // Setting it (empty included) also sets the top alignment delta to 4.
    void setSubPartTitle(const QString &title);
    QString subPartTitle() const { return m_subPartTitle; }
    void setSubPartFont(const std::optional<QFont> &font) { m_subPartFont = font; }
    std::optional<QFont> subPartFont() const { return m_subPartFont; }
    // Grey when none is set.
    void setSubPartColor(const QColor &color) { m_subTitleColor = color; }
    QColor subPartColor() const { return m_subTitleColor.isValid() ? m_subTitleColor : platform::namedGray(); }

    // Whether the second line is drawn at all.
    // The rounded background of a row not highlighted: the selection
    // background shaded a little, else a light blue; one point in on
    // either side, radius 2.
    static QColor roundedBackgroundColour(const QColor &selectedBackground);
    static QRectF roundedBackgroundRect(const QRectF &frame);
    // The shadow below a text of that colour.
    static QColor shadowColour(const QColor &textColour);

    bool drawsSubPart() const { return !m_subPartTitle.isEmpty() && !image().isNull(); }
    // Where the second line goes: under the main text, as wide as the row
    // less 14, the action button's 12 and the image.
    QRectF subPartRect(const QRectF &frame, double mainTextX, double mainTextHeight) const;

    void draw(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context) override;

protected:
    // The title moves up for the second line; the icon stays centred.
    bool iconFollowsTopAlignment() const override { return false; }
    // Texts carry a white shadow below them, a dark one under white texts;
    // a group row is embossed in white.
    QColor titleEmbossColour(const QColor &titleColour) const override;
    // The second part carries the same shadow as a plain title.
    QColor secondPartEmbossColour(const QColor &secondPartColour) const override;
    // On the pattern background the badge of a row not highlighted runs in
    // the selection's blues.
    void adjustColours(WTKImageTextColours &colours, const WTKImageTextDrawContext &context) const override;

private:
    std::optional<QFont> m_subPartFont;
    QString m_subPartTitle;
    QColor m_subTitleColor;
};
