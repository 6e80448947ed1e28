#pragma once

#include "WTKOutlineView.h"

// The source-list outline: the toolkit's disclosure triangle cells (HUD
// theme; the tracking cell draws the triangle being pressed), a white
// background, a centred message over an empty list, and the left and right
// arrows sent to the data source or delegate (they neither expand nor
// collapse by themselves).
class WTKSLOutlineView : public WTKOutlineView
{
    Q_OBJECT
public:
    explicit WTKSLOutlineView(QWidget *parent = nullptr);
    ~WTKSLOutlineView() override;

    void setEmptyMessageString(const QString &message);
    QString emptyMessageString() const;
    void setDrawEmptyMessage(bool on);
    bool drawEmptyMessage() const;

    // Where the empty message is drawn in a frame of this size.
    static QRectF emptyMessageRect(const QRectF &frame);

public slots:
    void moveRight(QObject *sender);
    void moveLeft(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_emptyMessage;
    bool m_drawEmptyMessage = false;
};
