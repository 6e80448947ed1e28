#pragma once

#include "WTKImageTextCell.h"

// Which button of an information cell a click at a point hits: 0 the
// information button at the right end, 1 the right action button left of
// it, -1 neither. Each button counts only while it is shown; a button's
// area is the strip right of its left edge, from the row's top down to its
// image's height.
namespace WTKImageTextInfoCellLayout {
struct HitInput {
    bool infoShown = false;
    QSizeF infoImage;
    bool actionShown = false;
    QSizeF actionImage;
};
int hitButton(const QRectF &frame, const QPointF &point, const HitInput &input);
// The information button's frame (empty when not shown).
QRectF infoButtonFrame(const QRectF &frame, bool shown, const QSizeF &infoImage, bool expanded);
// The progress animation steps two frames back each drawing, from below 0
// to the last frame, 17.
int nextProgressIndex(int index);
// The expanded cell's note, under the main text.
QRectF noteRect(const QRectF &frame, double textX, double mainTextHeight);
} // namespace WTKImageTextInfoCellLayout

// The image-text cell with an information button at the right end of the
// row, which toggles between a show and a hide picture, and a wrapped note
// under the title while the cell is expanded. Its progress animation is an
// 18-frame strip of 18 x 18 squares of its own.
class WTKImageTextInfoCell : public WTKImageTextCell
{
public:
    static constexpr int kProgressFrameSize = 18;
    static constexpr int kProgressFrameCount = 18;

    WTKImageTextInfoCell();
    ~WTKImageTextInfoCell() override;

    // Showing the button makes it on first need.
    void setShowActionInfoCell(bool show);
    bool showActionInfoCell() const { return m_showInfoActionCell; }
    // Showing progress hides the right action and information buttons.
    void setShowProgressCell(bool show);
    bool showProgressCell() const { return m_showProgress; }
    int progressIndex() const { return m_progressIndex; }
    void setProgressIndex(int index) { m_progressIndex = index; }

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_isExpanded; }
    void setSubPartTitle(const QString &title) { m_subPartTitle = title; }
    QString subPartTitle() const { return m_subPartTitle; }

    std::shared_ptr<ActionButtonCell> infoActionButton() const { return m_infoActionButton; }
    void setInfoActionButtonAction(const QByteArray &action);
    void setInfoActionButtonTarget(QObject *target);
    void setInfoActionButtonNormalImage(const QImage &image);
    void setInfoActionButtonSelectedImage(const QImage &image);
    void setInfoActionButtonDownImage(const QImage &image);
    void setInfoActionButtonDownSelectedImage(const QImage &image);

    // Passes the flag to the button that took the last click.
    void setIsTracked(bool tracked) override;
    qint64 lastTrackedCellFlag() const { return m_lastTrackedCellFlag; }

    bool trackMouse(const QPointF &point, const QRectF &frame, QWidget *controlView, bool untilMouseUp = true) override;
    bool mouseUp(const QPointF &point, QWidget *controlView) override;
    void draw(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context) override;

    // The button pictures: show (collapsed) or hide (expanded), in the
    // variants normal, selected, down, down-selected and black.
    enum class InfoImage { Normal, Selected, Down, DownSelected, Black };
    static QImage infoImage(bool hide, InfoImage variant);
    static QImage progressStrip(bool highlighted);
    // The expanded note's font: the system font of 10.
    static QFont noteFont();

protected:
    // The information cell has no light-grey source-list style.
    bool hasSLGrayStyle() const override { return false; }
    // Its own colour rules: a light grey badge, and on the pattern and mail
    // backgrounds a highlighted row's second part in black on a white badge.
    void adjustColours(WTKImageTextColours &colours, const WTKImageTextDrawContext &context) const override;
    // Both buttons look highlighted only on a highlighted row of the active
    // application while the list has the focus, whatever the background.
    bool rightActionButtonHighlighted(const WTKImageTextDrawContext &context) const override;
    // The right action button stands eight points left of the information
    // button's frame (of no width when that is hidden); an expanded row
    // gives it three points at the top and bottom.
    QRectF rightActionButtonFrame(const QRectF &laidOut) const override;
    // The texts keep four points clear of the right action button.
    double rightActionButtonGap() const override { return 4; }

private:
    ActionButtonCell &setupInfoActionButton();
    void applyImageSet();

    bool m_showInfoActionCell = false;
    std::shared_ptr<ActionButtonCell> m_infoActionButton;
    qint64 m_lastTrackedCellFlag = -1;
    bool m_isExpanded = false;
    QString m_subPartTitle;
    bool m_showProgress = false;
    int m_progressIndex = 0;
};
