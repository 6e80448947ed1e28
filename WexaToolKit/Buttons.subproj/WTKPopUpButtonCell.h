#pragma once

#include "WTKButtonCellBase.h"

class QAction;
class QMenu;

// Puts an item with the title and image into the menu at the index (clamped
// to 0 ... number of items) after removing an item of the same title, so a
// title is never listed twice. Answers the new item.
QAction *wtkInsertMenuItem(QMenu &menu, const QString &title, const QImage &image, qsizetype index);

// Draws the platform's pop-up bezel with its title and, unless told not to,
// its arrows.
void wtkDrawPopUpBezel(QPainter &painter, const QRectF &frame, const QString &title, bool down,
                       const WTKCellDrawContext &context, bool arrow = true);

// The icon pop-up's cell: a picture (normal, pressed, disabled) centred at
// the top of the button, optionally over the platform's pop-up bezel.
class WTKPopUpButtonCell : public WTKButtonCellBase
{
public:
    WTKPopUpButtonCell();
    ~WTKPopUpButtonCell() override;

    void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const override;

    void setLocalImage(const QImage &image) { m_localImage = image; }
    QImage localImage() const { return m_localImage; }
    void setAlternateLocalImage(const QImage &image) { m_localAlternateImage = image; }
    QImage alternateLocalImage() const { return m_localAlternateImage; }
    void setDisabledImage(const QImage &image) { m_localDisabledImage = image; }
    QImage disabledImage() const { return m_localDisabledImage; }
    // Draw the platform bezel and title under the icon.
    void setMetalBackground(bool on) { m_drawMetalCell = on; }
    bool metalBackground() const { return m_drawMetalCell; }
    // The bezel the metal background draws: the platform's pop-up bezel, or
    // the textured rounded bezel of the bars' picture buttons (no title).
    enum class BezelStyle { PopUp, TexturedRounded };
    void setBezelStyle(BezelStyle style) { m_bezelStyle = style; }
    BezelStyle bezelStyle() const { return m_bezelStyle; }
    // Whether the pop-up bezel shows its arrow (a picture that draws its own
    // arrow turns it off).
    void setShowsArrow(bool shows) { m_showsArrow = shows; }
    bool showsArrow() const { return m_showsArrow; }

    // The picture drawn in the current state (null: nothing).
    QImage currentImage() const;

private:
    bool m_drawMetalCell = false;
    bool m_showsArrow = true;
    BezelStyle m_bezelStyle = BezelStyle::PopUp;
    QImage m_localImage;
    QImage m_localAlternateImage;
    QImage m_localDisabledImage;
};
