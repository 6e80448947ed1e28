#pragma once

#include "WABMetalButton.h"

#include <functional>

// A borderless two-state button drawn from images: one background per
// combination of state, pressing and enabling, a face image centred over it
// and a drag highlight. A click flips the state unless the button is locked;
// owners lock the button that is on to make a group behave like radio
// buttons.
class WABMetalToggleButton : public WABMetalButton
{
    Q_OBJECT

public:
    explicit WABMetalToggleButton(QWidget *parent = nullptr);
    ~WABMetalToggleButton() override;

    QImage highlightedImage() const { return m_highlightedImage.image(); }
    void setHighlightedImage(const QImage &image);
    QImage pressedImage() const { return m_pressedImage.image(); }
    void setPressedImage(const QImage &image);
    QImage disabledOnImage() const { return m_disabledOnImage.image(); }
    void setDisabledOnImage(const QImage &image);
    QImage localImage() const { return m_localImage; }
    void setLocalImage(const QImage &image);
    QImage alternateLocalImage() const { return m_alternateLocalImage; }
    void setAlternateLocalImage(const QImage &image);

    // While locked, mouse presses do nothing at all.
    bool isMouseDownLocked() const { return m_lockMouseDown; }
    void lockMouseDown(bool lock) { m_lockMouseDown = lock; }

    // The drag highlight, set and cleared by the owner.
    bool isDragged() const { return m_dragged; }
    void setDragged(bool dragged);

    // The face for the state: the alternate image while on when there is one.
    QImage currentFace() const;

    // Also the toggle's own slots: Highlighted, Pressed and DisabledOn.
    void setSlotArtwork(WABMetalButtonLook::Slot slot, const QString &name) override;

    std::unique_ptr<WABMetalButton> copy() const override;
    QVariantMap encodeImages() const override;
    void decodeImages(const QVariantMap &archive) override;
    WABMetalButtonLook::Slot currentSlot() const override;

    static std::unique_ptr<WABMetalToggleButton> categoryMetalButton();
    static std::unique_ptr<WABMetalToggleButton> pickerMetalButton();
    static std::unique_ptr<WABMetalToggleButton> emailManagerMetalButton();
    static std::unique_ptr<WABMetalToggleButton> sunslateMetalButton();
    // A gear on the plates of the toggles above: a form's settings.
    static std::unique_ptr<WABMetalToggleButton> preferencesMetalButton();
    static std::unique_ptr<WABMetalToggleButton> btMetalButton();
    static std::unique_ptr<WABMetalToggleButton> checkMetalButton();
    static std::unique_ptr<WABMetalToggleButton> coverMetalButton();
    static std::unique_ptr<WABMetalToggleButton> tableMetalButton();
    static std::unique_ptr<WABMetalToggleButton> calendarMetalButton();

    // The synchronisation plug-in brings the sync button's factory and
    // installs it here when it loads (an empty one removes it). Without a
    // factory of the plug-in, the sync button is the textured refresh button.
    using ButtonFactory = std::function<std::unique_ptr<WABMetalButton>()>;
    static void setSyncMetalButtonFactory(ButtonFactory factory);
    static std::unique_ptr<WABMetalButton> syncMetalButton();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QImage slotImage(WABMetalButtonLook::Slot slot) const override;
    std::unique_ptr<WABMetalButton> makeEmpty() const override;

private:
    WABMetalSlotImage m_highlightedImage;
    WABMetalSlotImage m_pressedImage;
    WABMetalSlotImage m_disabledOnImage;
    QImage m_localImage;
    QImage m_alternateLocalImage;
    bool m_lockMouseDown = false;
    bool m_dragged = false;
};
