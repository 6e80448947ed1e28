#pragma once

#include <QAbstractButton>
#include <QImage>

#include <memory>

// A small textured rounded button whose centred image changes to its
// alternate image while its state is on. A click sends the action and leaves
// the state alone: the owner sets it.
class WABMetalOnOffButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit WABMetalOnOffButton(QWidget *parent = nullptr);
    ~WABMetalOnOffButton() override;

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QImage alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QImage &image);

    bool state() const { return m_state; }
    void setState(bool on);
    // The image for the state.
    QImage currentFace() const;

    bool isMouseDownLocked() const { return m_lockMouseDown; }
    void lockMouseDown(bool lock) { m_lockMouseDown = lock; }

    QSize sizeHint() const override;

    static std::unique_ptr<WABMetalOnOffButton> editMetalButton();
    static std::unique_ptr<WABMetalOnOffButton> quickEditMetalButton();
    static std::unique_ptr<WABMetalOnOffButton> notificationMetalButton();
    static std::unique_ptr<WABMetalOnOffButton> listMetalButton();
    static std::unique_ptr<WABMetalOnOffButton> taskForEventMetalButton();
    static std::unique_ptr<WABMetalOnOffButton> showTabsMetalButton();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QImage m_alternateImage;
    bool m_state = false;
    bool m_lockMouseDown = false;
};
