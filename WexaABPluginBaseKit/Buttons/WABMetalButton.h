#pragma once

#include "WABMetalButtonLook.h"
#include "WABMetalSlotImage.h"

#include <QAbstractButton>
#include <QImage>
#include <QVariantMap>

#include <memory>

// The small image button of the browsers' button bars. What the platform's
// button draws (a textured rounded bezel with the button's own image when
// bordered) comes first; then the slot image for the state sits on the
// bottom-left corner: the disabled image while disabled, the down image while
// pressed, the normal image otherwise. Slot images are drawn at 0.6 while the
// window does not look active.
class WABMetalButton : public QAbstractButton
{
    Q_OBJECT

public:
    // The platform's settings the factories choose between.
    enum class BezelStyle { TexturedRounded = 11, ShadowlessSquare = 6 };
    enum class ButtonType { MomentaryPushIn = 7, Toggle = 2, MomentaryChange = 5 };

    explicit WABMetalButton(QWidget *parent = nullptr);
    ~WABMetalButton() override;

    QImage normalImage() const { return m_normalImage.image(); }
    void setNormalImage(const QImage &image);
    QImage downImage() const { return m_downImage.image(); }
    void setDownImage(const QImage &image);
    QImage disabledImage() const { return m_disabledImage.image(); }
    void setDisabledImage(const QImage &image);
    // A slot image by the name of a picture of the browsers' artwork (see
    // WABMetalArtwork), drawn the first time it is shown or asked for.
    virtual void setSlotArtwork(WABMetalButtonLook::Slot slot, const QString &name);

    // The button's own image, drawn centred by the bezel.
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered);
    BezelStyle bezelStyle() const { return m_bezelStyle; }
    void setBezelStyle(BezelStyle style);
    ButtonType buttonType() const { return m_buttonType; }
    // A toggle button flips its state on each click.
    void setButtonType(ButtonType type);
    // How far the title's baseline is raised from where it is centred (in
    // points; negative lowers it).
    qreal titleBaselineOffset() const { return m_titleBaselineOffset; }
    void setTitleBaselineOffset(qreal offset);

    // A new button of the same class and size with the same slot images;
    // nothing else is carried over.
    virtual std::unique_ptr<WABMetalButton> copy() const;

    // The slot images by their archive keys (PNG data); reading sets them
    // through the setters, leaving out keys that are absent.
    virtual QVariantMap encodeImages() const;
    virtual void decodeImages(const QVariantMap &archive);

    // The slot image chosen for the current state.
    virtual WABMetalButtonLook::Slot currentSlot() const;
    QImage imageForSlot(WABMetalButtonLook::Slot slot) const;

    QSize sizeHint() const override;

    // The standard buttons.
    static std::unique_ptr<WABMetalButton> addMetalButton();
    static std::unique_ptr<WABMetalButton> removeMetalButton();
    static std::unique_ptr<WABMetalButton> emailMetalButton();
    static std::unique_ptr<WABMetalButton> refreshMetalButton();
    static std::unique_ptr<WABMetalButton> importMetalButton();
    static std::unique_ptr<WABMetalButton> prefMetalButton();
    static std::unique_ptr<WABMetalButton> trashMetalButton();
    static std::unique_ptr<WABMetalButton> quickTaskMetalButton();
    static std::unique_ptr<WABMetalButton> quickEventMetalButton();

protected:
    void paintEvent(QPaintEvent *event) override;
    // The platform button's own drawing: bezel and own image.
    void drawBase(QPainter &painter) const;
    virtual QImage slotImage(WABMetalButtonLook::Slot slot) const;
    virtual std::unique_ptr<WABMetalButton> makeEmpty() const;
    bool windowLooksActive() const;

private:
    WABMetalSlotImage m_normalImage;
    WABMetalSlotImage m_downImage;
    WABMetalSlotImage m_disabledImage;
    QImage m_image;
    bool m_bordered = true;
    BezelStyle m_bezelStyle = BezelStyle::TexturedRounded;
    ButtonType m_buttonType = ButtonType::MomentaryPushIn;
    qreal m_titleBaselineOffset = 0;
};

namespace WABMetalArchive {
// PNG data for an archive; an empty array for a null image.
QByteArray imageData(const QImage &image);
QImage imageFromData(const QVariant &data);
} // namespace WABMetalArchive
