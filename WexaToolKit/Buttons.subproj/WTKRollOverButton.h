#pragma once

#include <QAbstractButton>
#include <QImage>

// An image-only button that shows a second image while the mouse is over
// it, once its owner has unlocked tracking (it starts locked). The
// alternate image shows while the button is held down.
class WTKRollOverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit WTKRollOverButton(QWidget *parent = nullptr);
    ~WTKRollOverButton() override;

    // The image shown when the mouse is away; shown at once.
    void setImage(const QImage &image);
    QImage image() const { return m_currentImage; }
    void setAlternateImage(const QImage &image);
    QImage alternateImage() const { return m_alternateImage; }
    void setRollOverImage(const QImage &image) { m_rollOverImage = image; }
    QImage rollOverImage() const { return m_rollOverImage; }
    // The image on display now.
    QImage displayedImage() const { return m_displayedImage; }

    void unlockTrackingRect();
    void lockTrackingRect();
    bool isTrackingLocked() const { return m_lockTracking; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage m_rollOverImage;
    QImage m_currentImage;
    QImage m_alternateImage;
    QImage m_displayedImage;
    bool m_lockTracking = true;
};
