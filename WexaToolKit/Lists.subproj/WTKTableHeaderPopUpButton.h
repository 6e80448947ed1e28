#pragma once

#include <QComboBox>

#include <memory>

class WTKTableHeaderCell;

// A pop-up chooser dressed as a column header, placed above a list: the
// header background (or the HUD strip), the chosen item's title truncated at
// its tail, and small up-and-down arrows after it while enabled.
class WTKTableHeaderPopUpButton : public QComboBox
{
    Q_OBJECT
public:
    explicit WTKTableHeaderPopUpButton(QWidget *parent = nullptr);
    ~WTKTableHeaderPopUpButton() override;

    // The set-up of a button placed in a window: small system font, no
    // frame, and the header background on.
    void awakeFromNib();

    // Neither setter redraws the button.
    bool HUDMode() const { return m_hudMode; }
    void setHUDMode(bool on);
    bool drawBackground() const { return m_drawBg; }
    void setDrawBackground(bool on);
    // A HUD chooser lets the panel show through; any other covers its bounds.
    bool isOpaque() const { return !m_hudMode; }

    // Geometry of the title and arrows for a button of this size and title width.
    static QRectF titleRect(const QRectF &bounds, qreal titleWidth);
    static QPointF arrowsOrigin(const QRectF &bounds, qreal shownTitleWidth, qreal arrowsHeight);
    // The arrows pictures "popUpArrows.tiff" and "popUpWhiteArrows.tiff" (our own artwork).
    static const QImage &popUpArrows(bool white);

    // Tells menuNeedsUpdate first: its owner may rebuild the items.
    void showPopup() override;

Q_SIGNALS:
    // The menu is about to open (mouse or keys).
    void menuNeedsUpdate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Tells the platform to skip painting what lies beneath while the button
    // covers its bounds itself: opaque and drawing its header background.
    void updateOpaquePainting();

    bool m_hudMode = false;
    bool m_drawBg = false;
    std::unique_ptr<WTKTableHeaderCell> m_backgroundCell;
};
