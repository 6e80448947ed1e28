#pragma once

#include <QAbstractButton>
#include <QImage>

// The shared HUD header pictures: the strip stretched over a header and its
// right end piece. Null until WTKHUDSectionButton::setupImages() has run.
extern QImage HUDBackgroundImage;
extern QImage HUDRightImage;

// Which disclosure triangle a section button shows and where its top goes:
// collapsed (one point higher) only when enabled and off.
struct WTKHUDSectionTriangle {
    bool expanded = true;
    QPointF origin;
};
WTKHUDSectionTriangle wtkHUDSectionTriangle(const QRectF &bounds, bool enabled, bool on);

// The header of a section of a HUD list: a dark strip with a white bold title
// and a disclosure triangle; checked means expanded. A click toggles it.
class WTKHUDSectionButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WTKHUDSectionButton(QWidget *parent = nullptr);
    ~WTKHUDSectionButton() override;

    // Loads the shared header pictures on the first call; later calls do nothing.
    static void setupImages();

    // Draws the button (as it is now) into the painter over its rectangle.
    void draw(QPainter &painter) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
