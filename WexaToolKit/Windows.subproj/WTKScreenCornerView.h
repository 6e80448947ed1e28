#pragma once

#include <QWidget>

class QAbstractButton;

// A small picture of a screen with a button in each corner, one of them
// marked as chosen: the chooser of the corner in which reminders show.
// Modes: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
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
    bool m_marked[4] = {};
};
