#pragma once

#include "ActionButtonCell.h"

#include <QPalette>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QWidget;

// What the image-text cell needs to know about the list it draws in.
struct WTKImageTextDrawContext {
    bool inOutlineView = false;   // an outline (tree) view
    bool inTableView = false;     // any table view, outlines included
    bool isFirstResponder = false;  // the list has the keyboard focus
    bool windowIsKey = true;
    bool windowLooksActive = true;
    bool applicationActive = true;
    QPalette palette;               // the list's: a dark one lightens the texts

    static WTKImageTextDrawContext forWidget(const QWidget *view);
};

// The small pop-up an image-text cell may show at its right end.
struct WTKImageTextPopUp {
    QString title = QStringLiteral("No Value");
    QStringList items;
    int selectedIndex = -1;
    bool enabled = true;
    bool highlighted = false;
    QFont font;
    // Told the index of the item picked in the pop-up's menu.
    std::function<void(int index)> activated;

    QString displayedTitle() const;
    void draw(QPainter &painter, const QRectF &frame) const;
};

// Opens the pop-up's menu of items over its frame (in the view's
// coordinates), the selected item under the pointer; picking an item selects
// it and tells `activated`. Answers the menu, which goes when it closes.
class QMenu;
QMenu *WTKOpenImageTextPopUp(const std::shared_ptr<WTKImageTextPopUp> &popUp, const QRectF &frame, QWidget *view);

// Where an image-text cell puts its parts in a frame.
namespace WTKImageTextCellLayout {

struct AccessoryInput {
    bool showRight = false;
    double rightWidth = 0;   // width of the right button's image
    bool showSecond = false;
    double secondWidth = 0;  // width of the second button's image
    bool showPopUp = false;
    QSizeF popUpSize = QSizeF(0, 0);
    bool showProgress = false;
    double rightGap = 2;  // room left of the right button's image
};

struct AccessoryFrames {
    QRectF rightButton;
    QRectF secondButton;
    QRectF popUp;
    QRectF progress;
    QRectF content;  // what is left for icon, title and second part
};

// 16 up to a row of 18, 20 up to 24, 24 above.
double progressCellSizeFromSize(double rowHeight);
AccessoryFrames accessoryFrames(const QRectF &frame, const AccessoryInput &input);
// The mail-like selection bar: it runs under the accessories but stops
// before the pop-up.
QRectF selectionBarRect(const QRectF &content, const QRectF &frame, bool inOutlineView, const AccessoryInput &input);
// max(20, text width + 9)
double badgeWidth(double textWidth);

// The title's room: right of the icon slice, or the group-row indent.
QRectF titleRect(const QRectF &content, std::optional<QSizeF> iconSize, double tabWidth, bool groupRowInTable);

// The top offset of a text of that height in the content's height.
double textTopOffset(double contentHeight, double textHeight, double deltaTopAlignment, bool topAligned);

struct SecondPart {
    bool drawn = false;
    double titleRoomWidth = 0;  // the title rectangle's new width
    QPointF textOrigin;         // where the text is drawn (top-left)
    QRectF badge;               // on the badge style
    bool centredInBadge = false;
};
SecondPart secondPartLayout(const QRectF &content, double titleRoomWidth, const QSizeF &textSize, int characters,
                            bool badgeStyle, double deltaTopAlignment, bool topAligned);

// The icon's top-left corner in the icon slice.
QPointF iconOrigin(const QRectF &content, double tabWidth, const QSizeF &iconSize, bool topAligned);

// The field editor's rectangle.
QRectF editingFrame(const QRectF &frame, std::optional<QSizeF> iconSize, double tabWidth);

// The frame the interior is drawn in: centred on the cell's height.
QRectF interiorFrame(const QRectF &frame, double cellHeight);

} // namespace WTKImageTextCellLayout

// The text cell of lists, outlines and source lists: an optional icon, a
// title that may be struck through, a short right-aligned second part
// (plain or on a badge) and up to four accessories at the right end (a
// right action button, a second action button, a pop-up and an animated
// progress square), over one of several row backgrounds.
//
// Copies share the action buttons and the pop-up with the cell they were
// copied from.
// The colours one drawing pass settles on: the title, the second part and
// the badge behind it.
struct WTKImageTextColours {
    QColor title;
    QColor secondPart;
    QColor badge;
    // When set, the badge runs from `badge` at its top to this at its bottom.
    QColor badgeEnd;
};

class WTKImageTextCell
{
public:
    WTKImageTextCell();
    virtual ~WTKImageTextCell();
    WTKImageTextCell(const WTKImageTextCell &);
    WTKImageTextCell &operator=(const WTKImageTextCell &);

    // ---- Text-cell basics
    void setStringValue(const QString &value) { m_stringValue = value; }
    QString stringValue() const { return m_stringValue; }
    // Sets the font; the system font of 11 points sets the top alignment
    // delta to 2, that of 13 points to 1.
    void setFont(const QFont &font);
    QFont font() const { return m_font; }
    void setTextColor(const QColor &color) { m_textColor = color; }
    QColor textColor() const { return m_textColor; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    Qt::Alignment alignment() const { return m_alignment; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    bool isHighlighted() const { return m_highlighted; }
    void setDrawsBackground(bool draws) { m_drawsBackground = draws; }
    bool drawsBackground() const { return m_drawsBackground; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
    QColor backgroundColor() const { return m_backgroundColor; }

    // ---- Icon and titles
    void setImage(const QImage &image) { m_image = image; }
    QImage image() const { return m_image; }
    void setAlternateImage(const QImage &image) { m_alternateImage = image; }
    QImage alternateImage() const { return m_alternateImage; }
    // Loads the named picture of the bundle folder (WFKImageAdditions) as
    // the icon.
    void setImageFromName(const QString &name, const QString &bundle);
    void setTabulationWidth(double width) { m_tabWidth = width; }
    double tabulationWidth() const { return m_tabWidth; }
    void setLined(bool lined) { m_isLined = lined; }
    bool isLined() const { return m_isLined; }
    void setTopAligned(bool topAligned) { m_isTopAligned = topAligned; }
    bool isTopAligned() const { return m_isTopAligned; }
    void setDeltaTopAlignment(double delta) { m_deltaTopAlignment = delta; }
    double deltaTopAlignment() const { return m_deltaTopAlignment; }
    void setMainPartTitle(const QString &title) { m_mainPartTitle = title; }
    QString mainPartTitle() const { return m_mainPartTitle; }
    // An empty (null) second part is not drawn.
    void setSecondPartTitle(const QString &title) { m_secondPartTitle = title; }
    QString secondPartTitle() const { return m_secondPartTitle; }
    void setSecondPartFont(const std::optional<QFont> &font) { m_secondPartFont = font; }
    std::optional<QFont> secondPartFont() const { return m_secondPartFont; }
    void setBoldFont(const std::optional<QFont> &font) { m_boldFont = font; }
    std::optional<QFont> boldFont() const { return m_boldFont; }
    void setSecondPartColorAsTextColor(bool flag) { m_secondPartColorAsTextColor = flag; }
    void setHUDMode(bool flag) { m_hudMode = flag; }
    bool hudMode() const { return m_hudMode; }
    void setSelectedBgColor(const QColor &color) { m_selectedBgColor = color; }
    QColor selectedBgColor() const { return m_selectedBgColor; }
    void setNeedsLine(bool flag) { m_needsLine = flag; }
    bool needsLine() const { return m_needsLine; }
    // The Aqua progress fraction, 0..1.
    void setValue(double value) { m_progressValue = value; }
    double progressValue() const { return m_progressValue; }

    // ---- Row backgrounds
    void setDrawPatternBackground(bool flag) { m_drawPatternBackground = flag; }
    bool drawPatternBackground() const { return m_drawPatternBackground; }
    void setDrawMailPatternBackground(bool flag) { m_drawMailPatternBackground = flag; }
    bool drawMailPatternBackground() const { return m_drawMailPatternBackground; }
    void setDrawSLBackground(bool flag) { m_drawSLPattern = flag; }
    bool drawSLBackground() const { return m_drawSLPattern; }
    void setDrawSLGrayBackground(bool flag) { m_drawSLGrayPattern = flag; }
    bool drawSLGrayBackground() const { return m_drawSLGrayPattern; }
    void setDrawAquaProgressBackground(bool flag) { m_drawAquaPattern = flag; }
    bool drawAquaProgressBackground() const { return m_drawAquaPattern; }
    void setDrawBezierBackground(bool flag) { m_drawBezierBackground = flag; }
    bool drawBezierBackground() const { return m_drawBezierBackground; }
    void setGroupPattern(bool flag) { m_groupPattern = flag; }
    bool groupPattern() const { return m_groupPattern; }
    void setHudGroupPattern(bool flag) { m_hudGroupPattern = flag; }
    bool hudGroupPattern() const { return m_hudGroupPattern; }

    // ---- Accessories (made on first use, kept for the cell's life)
    void setShowActionCell(bool show);
    bool showActionCell() const { return m_showActionCell; }
    void setShowSecondActionCell(bool show);
    bool showSecondActionCell() const { return m_showSecondActionCell; }
    // Also resets the pop-up's size (0 x 0 at first) to 100 x 13.
    void setShowPopupCell(bool show);
    bool showPopupCell() const { return m_showPopupCell; }
    std::shared_ptr<WTKImageTextPopUp> popUpButtonCell() const { return m_popUpButton; }
    void setPopUpSize(const QSizeF &size) { m_popUpSize = size; }
    QSizeF popUpSize() const { return m_popUpSize; }
    // Showing progress hides the right action button.
    void setShowProgressCell(bool show);
    bool showProgressCell() const { return m_showProgressCell; }
    qint64 progressIndex() const { return m_progressIndex; }
    // The button tracking a click; cleared by the list once the click ends.
    virtual void setIsTracked(bool tracked);
    void setRightActionImagePosition(WTKImagePosition position);

    std::shared_ptr<ActionButtonCell> rightActionButton() const { return m_rightActionButton; }
    std::shared_ptr<ActionButtonCell> almostRightActionButton() const { return m_almostRightActionButton; }
    void setRightActionButtonAction(const QByteArray &action);
    void setRightActionButtonTarget(QObject *target);
    void setRightActionButtonNormalImage(const QImage &image);
    void setRightActionButtonSelectedImage(const QImage &image);
    void setRightActionButtonDownImage(const QImage &image);
    void setRightActionButtonDownSelectedImage(const QImage &image);
    // The right button as the arrow that opens a row's record: its four
    // pictures, in the HUD panels' dress or the plain lists'.
    void setRightActionButtonArrowImages(bool hud);
    void setAlmostRightActionButtonAction(const QByteArray &action);
    void setAlmostRightActionButtonTarget(QObject *target);
    void setAlmostRightActionButtonNormalImage(const QImage &image);
    void setAlmostRightActionButtonSelectedImage(const QImage &image);
    void setAlmostRightActionButtonDownImage(const QImage &image);
    void setAlmostRightActionButtonDownSelectedImage(const QImage &image);

    static double progressCellSizeFromSize(double rowHeight)
    {
        return WTKImageTextCellLayout::progressCellSizeFromSize(rowHeight);
    }

    // ---- Geometry
    WTKImageTextCellLayout::AccessoryInput accessoryInput() const;
    WTKImageTextCellLayout::AccessoryFrames accessoryFrames(const QRectF &frame) const;
    // The title's text: the main part title, else the string value.
    QString title() const;
    // The title's size in the cell font, plus the icon's width and 4.
    QSizeF cellSize() const;
    QRectF editingFrame(const QRectF &frame) const;
    // Where the title is drawn (its top-left corner) in a frame the cell
    // draws in.
    QPointF titleOrigin(const QRectF &frame, const WTKImageTextDrawContext &context) const;
    // Empty when the list's own expansion frame is; else at its origin, the
    // title's size plus 10 by 6.
    QRectF expansionFrame(const QRectF &listExpansionFrame) const;
    // Whether the title, drawn in the frame, loses its tail for want of room.
    bool titleIsTruncated(const QRectF &frame, const WTKImageTextDrawContext &context) const;

    // ---- Drawing and clicks
    // Draws the whole cell; each call showing progress advances the
    // animation by one frame.
    virtual void draw(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context);
    void drawInterior(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context);
    void drawWithExpansionFrame(QPainter &painter, const QRectF &frame) const;

    // A click at the point (in the view's coordinates): an accessory under
    // it takes it. Answers false at once for an empty frame or when the
    // click is not tracked to mouse-up.
    virtual bool trackMouse(const QPointF &point, const QRectF &frame, QWidget *controlView, bool untilMouseUp = true);
    // The mouse went up at the point: the tracked button sends its action
    // when the point is still on it. Answers whether an action was sent.
    virtual bool mouseUp(const QPointF &point, QWidget *controlView);

protected:
    // The Aqua background of the content rectangle: the progress picture
    // over the done fraction. Cells of their own background replace it.
    virtual void drawAquaPattern(QPainter &painter, const QRectF &content, const WTKImageTextDrawContext &context);
    // Whether a top-aligned cell puts its icon at the top too, or keeps it
    // centred on the row.
    virtual bool iconFollowsTopAlignment() const { return true; }
    // Whether the light-grey source-list style is one of this cell's
    // backgrounds; a cell without that style draws such a row by its plain
    // rules.
    virtual bool hasSLGrayStyle() const { return m_drawSLGrayPattern; }
    // The colour the title is first drawn in one point lower (its shadow or
    // emboss), given the title's colour; none for no shadow.
    virtual QColor titleEmbossColour(const QColor &titleColour) const;
    // The same for the second part; the main cell gives it none.
    virtual QColor secondPartEmbossColour(const QColor &secondPartColour) const
    {
        Q_UNUSED(secondPartColour);
        return {};
    }
    // The colours of a cell whose rules differ from the main cell's, once
    // the background is drawn; the main cell keeps what its background chose.
    // The room the right action button keeps left of its image, taken
    // from the texts and given to the selection bar.
    virtual double rightActionButtonGap() const { return 2; }
    // Where the right action button is drawn, given the frame the main
    // cell's layout gives it.
    virtual QRectF rightActionButtonFrame(const QRectF &laidOut) const { return laidOut; }
    // Whether the right action button takes its highlighted look: on a
    // highlighted row of the active application while the list has the
    // focus, or on the pattern backgrounds.
    virtual bool rightActionButtonHighlighted(const WTKImageTextDrawContext &context) const;
    virtual void adjustColours(WTKImageTextColours &colours, const WTKImageTextDrawContext &context) const
    {
        Q_UNUSED(colours);
        Q_UNUSED(context);
    }

private:
    void drawBackground(QPainter &painter, const QRectF &content, const QRectF &frame,
                        const WTKImageTextDrawContext &context, WTKImageTextColours &colours);
    void drawSelectionBar(QPainter &painter, const QRectF &content, const QRectF &frame,
                          const WTKImageTextDrawContext &context, WTKImageTextColours &colours) const;
    void drawNeedsLine(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context) const;
    void drawAccessories(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context);
    QPointF titleOrigin(const QRectF &content, const QRectF &titleRoom) const;
    std::shared_ptr<ActionButtonCell> setupActionButton();
    QImage shownIcon() const;
    QFont shownTitleFont() const;
    // The title's room in the content rectangle, less what the second part
    // takes, and where the second part goes.
    WTKImageTextCellLayout::SecondPart textLayout(const QRectF &content, const WTKImageTextDrawContext &context,
                                                  QRectF &titleRoom) const;

    QString m_stringValue;
    QFont m_font;
    QColor m_textColor = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_highlighted = false;
    bool m_drawsBackground = false;
    QColor m_backgroundColor = Qt::white;

    QImage m_image;
    QImage m_alternateImage;
    double m_tabWidth = 0;
    bool m_drawPatternBackground = false;
    bool m_drawMailPatternBackground = false;
    bool m_drawAquaPattern = false;
    double m_progressValue = 0;
    bool m_drawSLPattern = false;
    bool m_drawSLGrayPattern = false;
    bool m_drawBezierBackground = false;
    bool m_isLined = false;
    bool m_needsLine = false;
    bool m_groupPattern = false;
    bool m_hudGroupPattern = false;
    QColor m_selectedBgColor;
    bool m_secondPartColorAsTextColor = false;
    std::optional<QFont> m_boldFont;
    std::optional<QFont> m_secondPartFont;
    bool m_hudMode = false;
    QString m_mainPartTitle;
    QString m_secondPartTitle;
    bool m_showActionCell = false;
    std::shared_ptr<ActionButtonCell> m_rightActionButton;
    bool m_showSecondActionCell = false;
    std::shared_ptr<ActionButtonCell> m_almostRightActionButton;
    bool m_showPopupCell = false;
    std::shared_ptr<WTKImageTextPopUp> m_popUpButton;
    QSizeF m_popUpSize = QSizeF(0, 0);  // 100 x 13 once the pop-up is shown
    bool m_showProgressCell = false;
    qint64 m_progressIndex = 0;
    bool m_isTopAligned = false;
    double m_deltaTopAlignment = 0;
};
