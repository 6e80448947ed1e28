#pragma once

#include <QVariantMap>
#include <QWidget>

class QAbstractButton;

// A small picture of a screen with a button in each corner, one of them
// marked as chosen: the chooser of the corner in which reminders show.
// Modes: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
//
// The picture is the toolkit's "ScreenBackground"; a marked corner shows
// "desktopCorner.tiff", which every corner also shows while it is held down.
class WTKScreenCornerView : public QWidget
{
    Q_OBJECT
public:
    // The view is always 96 x 65 points; no corner is marked until the
    // first setWindowMode().
    explicit WTKScreenCornerView(QWidget *parent = nullptr);
    ~WTKScreenCornerView() override;

    // Marks the corner (any value other than 1 to 3 means 0) and sends
    // cornerChosen, even when it was already marked.
    void setWindowMode(int mode);
    int windowMode() const { return m_mode; }

    QAbstractButton *cornerButton(int mode) const;
    // Whether the corner's button shows the mark.
    bool isCornerMarked(int mode) const;

    // Archived values: the mode, as a 32-bit integer under "windowMode".
    // Reading one back sets the mode only: no corner is marked and nobody is
    // told, as after construction.
    void encodeWithCoder(QVariantMap &archive) const;
    void initWithCoder(const QVariantMap &archive);

Q_SIGNALS:
    // The user (or setWindowMode) chose a corner.
    void cornerChosen(WTKScreenCornerView *view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void chooseCorner(int mode);

    int m_mode = 0;
    QAbstractButton *m_buttons[4] = {};
};
