#pragma once

#include <QWidget>

// The whole sheet of paper around a page view (or a stack of them). With
// showMargins on it outlines its last page one point outside, in light grey,
// so that the preview shows where the margins are; for the printer it draws
// nothing of its own.
class WCLKEnvelopView : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKEnvelopView(const QRect &paper, QWidget *parent = nullptr);

    void setShowMargins(bool show);
    bool showMargins() const;
    // The frame of the last page added, or the empty rectangle at the origin.
    QRectF lastPageFrame() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_showMargins = false;
};
