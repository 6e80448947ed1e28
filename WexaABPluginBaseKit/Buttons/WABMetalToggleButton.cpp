#include "WABMetalToggleButton.h"

#include "WFKColorAdditions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using WABMetalButtonLook::Slot;

namespace {

const char *const toggleDisabledKey = "WABMetalToggleButtonCellDisabledImage";
const char *const toggleLocalKey = "WABMetalToggleButtonCellLocalImage";
const char *const toggleAlternateLocalKey = "WABMetalToggleButtonCellAlternateLocalImage";
const char *const togglePressedKey = "WABMetalToggleButtonCellPressedImage";
const char *const toggleHighlightedKey = "WABMetalToggleButtonCellHighlightedImage";
const char *const toggleNormalKey = "WABMetalToggleButtonCellNormalImage";
const char *const toggleDownKey = "WABMetalToggleButtonCellDownImage";

void keep(QImage &slot, const QImage &image)
{
    if (slot.cacheKey() != image.cacheKey())
        slot = image;
}

void keep(WABMetalSlotImage &slot, const QImage &image)
{
    if (!slot.holds(image))
        slot.set(image);
}

// Background images by prefix: Metal (off), Highlighted (on), Pressed (off,
// pressed), Down (on, pressed), Disabled.
std::unique_ptr<WABMetalToggleButton> makeToggle(int width, int height, const char *normal, const char *highlighted,
                                                 const char *pressed, const char *down, const char *disabled)
{
    auto button = std::make_unique<WABMetalToggleButton>();
    button->resize(width, height);
    button->setBordered(false);
    button->setBezelStyle(WABMetalButton::BezelStyle::ShadowlessSquare);
    button->setButtonType(WABMetalButton::ButtonType::Toggle);
    // Drawn when first shown: a button shows one of them at a time.
    const std::pair<Slot, const char *> images[] = {{Slot::Normal, normal},
                                                   {Slot::Highlighted, highlighted},
                                                   {Slot::Pressed, pressed},
                                                   {Slot::Down, down},
                                                   {Slot::Disabled, disabled}};
    for (const auto &[slot, name] : images)
        button->setSlotArtwork(slot, QString::fromLatin1(name));
    return button;
}

std::unique_ptr<WABMetalToggleButton> makeToggle(int width, int height, const QString &base)
{
    const QByteArray b = base.toLatin1();
    return makeToggle(width, height, (b + "Metal").constData(), (b + "Highlighted").constData(),
                      (b + "Pressed").constData(), (b + "Down").constData(), (b + "Disabled").constData());
}

} // namespace

WABMetalToggleButton::WABMetalToggleButton(QWidget *parent) : WABMetalButton(parent) {}
WABMetalToggleButton::~WABMetalToggleButton() = default;

void WABMetalToggleButton::setHighlightedImage(const QImage &image) { keep(m_highlightedImage, image); }
void WABMetalToggleButton::setPressedImage(const QImage &image) { keep(m_pressedImage, image); }
void WABMetalToggleButton::setDisabledOnImage(const QImage &image) { keep(m_disabledOnImage, image); }
void WABMetalToggleButton::setLocalImage(const QImage &image) { keep(m_localImage, image); }
void WABMetalToggleButton::setAlternateLocalImage(const QImage &image) { keep(m_alternateLocalImage, image); }

void WABMetalToggleButton::setSlotArtwork(Slot slot, const QString &name)
{
    switch (slot) {
    case Slot::Highlighted:
        m_highlightedImage.setNamed(name);
        break;
    case Slot::Pressed:
        m_pressedImage.setNamed(name);
        break;
    case Slot::DisabledOn:
        m_disabledOnImage.setNamed(name);
        break;
    default:
        WABMetalButton::setSlotArtwork(slot, name);
        return;
    }
    update();
}

void WABMetalToggleButton::setDragged(bool dragged)
{
    if (m_dragged == dragged)
        return;
    m_dragged = dragged;
    update();
}

QImage WABMetalToggleButton::currentFace() const
{
    if (!m_alternateLocalImage.isNull() && isChecked())
        return m_alternateLocalImage;
    return m_localImage;
}

std::unique_ptr<WABMetalButton> WABMetalToggleButton::makeEmpty() const
{
    return std::make_unique<WABMetalToggleButton>();
}

std::unique_ptr<WABMetalButton> WABMetalToggleButton::copy() const
{
    std::unique_ptr<WABMetalButton> button = WABMetalButton::copy();
    auto *toggle = static_cast<WABMetalToggleButton *>(button.get());
    toggle->setHighlightedImage(highlightedImage());
    toggle->setPressedImage(pressedImage());
    toggle->setLocalImage(m_localImage);
    toggle->setAlternateLocalImage(m_alternateLocalImage);
    return button;
}

QVariantMap WABMetalToggleButton::encodeImages() const
{
    QVariantMap archive = WABMetalButton::encodeImages();
    const std::pair<const char *, QImage> own[] = {
        {toggleDisabledKey, disabledImage()},
        {toggleLocalKey, m_localImage},
        {toggleAlternateLocalKey, m_alternateLocalImage},
        {togglePressedKey, pressedImage()},
        {toggleHighlightedKey, highlightedImage()},
        {toggleNormalKey, normalImage()},
        {toggleDownKey, downImage()}};
    for (const auto &[key, image] : own)
        archive.insert(QString::fromLatin1(key), WABMetalArchive::imageData(image));
    return archive;
}

void WABMetalToggleButton::decodeImages(const QVariantMap &archive)
{
    WABMetalButton::decodeImages(archive);
    const auto read = [&archive](const char *key, auto setter) {
        const QString name = QString::fromLatin1(key);
        if (archive.contains(name))
            setter(WABMetalArchive::imageFromData(archive.value(name)));
    };
    read(toggleDisabledKey, [this](const QImage &i) { setDisabledImage(i); });
    read(toggleLocalKey, [this](const QImage &i) { setLocalImage(i); });
    read(toggleAlternateLocalKey, [this](const QImage &i) { setAlternateLocalImage(i); });
    read(togglePressedKey, [this](const QImage &i) { setPressedImage(i); });
    read(toggleHighlightedKey, [this](const QImage &i) { setHighlightedImage(i); });
    read(toggleNormalKey, [this](const QImage &i) { setNormalImage(i); });
    read(toggleDownKey, [this](const QImage &i) { setDownImage(i); });
}

Slot WABMetalToggleButton::currentSlot() const
{
    return WABMetalButtonLook::toggleSlot(isEnabled(), m_dragged, isDown(), isChecked());
}

QImage WABMetalToggleButton::slotImage(Slot slot) const
{
    switch (slot) {
    case Slot::Highlighted:
        return m_highlightedImage.image();
    case Slot::Pressed:
        return m_pressedImage.image();
    case Slot::DisabledOn:
        return m_disabledOnImage.image();
    default:
        return WABMetalButton::slotImage(slot);
    }
}

void WABMetalToggleButton::mousePressEvent(QMouseEvent *event)
{
    if (m_lockMouseDown) {
        event->accept(); // swallowed: no pressed look, no state change, no action
        return;
    }
    WABMetalButton::mousePressEvent(event);
}

void WABMetalToggleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBase(painter);
    const QImage background = slotImage(currentSlot());
    if (!background.isNull()) {
        painter.save();
        painter.setOpacity(WABMetalButtonLook::backgroundFraction(windowLooksActive()));
        painter.drawImage(WABMetalButtonLook::bottomLeftOrigin(size(), background.size()), background);
        painter.restore();
    }
    if (m_dragged && isEnabled()) {
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect()), 2, 2);
        painter.strokePath(frame, QPen(WFKColorAdditions::dropBlueColor(), 3));
    }
    const QImage face = currentFace();
    if (face.isNull())
        return;
    painter.setOpacity(WABMetalButtonLook::faceFraction(isEnabled()));
    painter.drawImage(WABMetalButtonLook::centredFaceOrigin(size(), face.size()), face);
}

std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::categoryMetalButton()
{
    return makeToggle(31, 23, QStringLiteral("Category"));
}
std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::pickerMetalButton()
{
    return makeToggle(31, 23, QStringLiteral("Picker"));
}
std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::emailManagerMetalButton()
{
    return makeToggle(31, 23, QStringLiteral("EmailManager"));
}
std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::sunslateMetalButton()
{
    return makeToggle(31, 23, QStringLiteral("Sunslate"));
}
std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::preferencesMetalButton()
{
    return makeToggle(31, 23, QStringLiteral("Preferences"));
}
std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::btMetalButton()
{
    return makeToggle(31, 23, "BTDisconnected", "BTConnected", "BTConnectedHit", "BTDisconnectedHit", "BTDisabled");
}
std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::checkMetalButton()
{
    return makeToggle(15, 15, "tools_checkboxOff_N", "tools_checkboxOn_P", "tools_checkboxOff_P",
                      "tools_checkboxOn_N", "tools_checkboxOn_D");
}
std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::coverMetalButton()
{
    return makeToggle(17, 16, QStringLiteral("Cover"));
}
std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::tableMetalButton()
{
    return makeToggle(17, 16, QStringLiteral("Table"));
}
std::unique_ptr<WABMetalToggleButton> WABMetalToggleButton::calendarMetalButton()
{
    return makeToggle(18, 16, QStringLiteral("Calendar"));
}

namespace {
WABMetalToggleButton::ButtonFactory &syncButtonFactory()
{
    static WABMetalToggleButton::ButtonFactory factory;
    return factory;
}
} // namespace

void WABMetalToggleButton::setSyncMetalButtonFactory(ButtonFactory factory)
{
    syncButtonFactory() = std::move(factory);
}

std::unique_ptr<WABMetalButton> WABMetalToggleButton::syncMetalButton()
{
    if (const ButtonFactory &factory = syncButtonFactory()) {
        if (std::unique_ptr<WABMetalButton> button = factory())
            return button;
    }
    return WABMetalButton::refreshMetalButton();
}
