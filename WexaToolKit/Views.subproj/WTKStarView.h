#pragma once

#include <QVariant>
#include <QWidget>

// Posted by a star view after every click or drag on it, object the view.
inline constexpr const char *WTKStarViewHasChangedNotification = "WTKStarViewHasChangedNotification";

// The level a click at x gives: 0 left of the first slot (x < delta + 6),
// then one more per slot of imageWidth + delta points starting at 6; at
// 6 + 5 (imageWidth + delta) or further right the current level stays.
int wtkStarViewLevelAtX(qreal x, int imageWidth, int delta, int currentLevel);
// The left edge of slot k (0 to 4).
qreal wtkStarViewSlotX(int k, int imageWidth, int delta);

// A row of five slots showing a level 0 to 5: filled and empty stars, or in
// square mode coloured squares whose colour tells the level. Clicking or
// dragging along the row sets the level and posts
// WTKStarViewHasChangedNotification.
class WTKStarView : public QWidget
{
    Q_OBJECT
public:
    explicit WTKStarView(QWidget *parent = nullptr);
    ~WTKStarView() override;

    // Stores the level and repaints.
    void setNumberOfStars(int level);
    int numberOfStars() const { return m_numberOfStars; }

    // Stores the value's integer as the level, without repainting.
    void setObjectValue(const QVariant &value);
    QVariant objectValue() const { return m_numberOfStars; }

    // Square geometry (gap 1, the width of a square) is taken whatever the
    // flag: every caller switches square mode on once, after construction.
    void setSquareMode(bool squareMode);
    bool squareMode() const { return m_squareMode; }

    void setBordered(bool bordered) { m_bordered = bordered; }
    bool isBordered() const { return m_bordered; }

    int imageWidth() const { return m_imageWidth; }
    int delta() const { return m_delta; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void setLevelFromMouse(qreal x);

    int m_numberOfStars = 0;
    bool m_squareMode = false;
    int m_imageWidth = 0;
    int m_delta = 0;
    bool m_bordered = true;
};
