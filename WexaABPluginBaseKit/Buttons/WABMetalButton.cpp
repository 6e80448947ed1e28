#include "WABMetalButton.h"

#include "WTKWindowAdditions.h"

#include <QCoreApplication>

#include "WABMetalArtwork.h"
#include "WTKButtonArtwork.h"

#include <QBuffer>
#include <QPainter>

using WABMetalButtonLook::Slot;

namespace WABMetalArchive {

QByteArray imageData(const QImage &image)
{
    QByteArray data;
    if (image.isNull())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QImage imageFromData(const QVariant &data)
{
    return QImage::fromData(data.toByteArray(), "PNG");
}

} // namespace WABMetalArchive

namespace {

const QString normalKey = QStringLiteral("WABMetalButtonCellNormalImage");
const QString downKey = QStringLiteral("WABMetalButtonCellDownImage");
const QString disabledKey = QStringLiteral("WABMetalButtonCellDisabledImage");

void storeImage(WABMetalSlotImage &slot, const QImage &image, QWidget *button)
{
    if (slot.holds(image))
        return;
    slot.set(image);
    button->update();
}

// Frame, image position image only, not continuous; settings of the row.
std::unique_ptr<WABMetalButton> makeTextured(int width, int height, const char *image)
{
    auto button = std::make_unique<WABMetalButton>();
    button->resize(width, height);
    button->setImage(WABMetalArtwork::image(QString::fromLatin1(image)));
    button->setBezelStyle(WABMetalButton::BezelStyle::TexturedRounded);
    button->setEnabled(false);
    // A picture only: assistive technology reads what it does.
    static const struct
    {
        const char *image;
        const char *name;
    } names[] = {{"AddMetal", "Add"},         {"RemoveMetal", "Remove"}, {"EmailMetal", "Email"},
                 {"RefreshMetal", "Refresh"}, {"ImportMetal", "Import"}, {"SmartMetal", "Edit Smart Group"},
                 {"TrashMetal", "Delete"}};
    for (const auto &entry : names)
        if (qstrcmp(entry.image, image) == 0)
            button->setAccessibleName(QCoreApplication::translate("WABAccessibleNames", entry.name));
    return button;
}

std::unique_ptr<WABMetalButton> makeQuick(WABMetalButton::ButtonType type, const char *normal, const char *down,
                                          const char *disabled)
{
    auto button = std::make_unique<WABMetalButton>();
    button->resize(31, 23);
    button->setBordered(false);
    button->setBezelStyle(WABMetalButton::BezelStyle::ShadowlessSquare);
    button->setButtonType(type);
    button->setSlotArtwork(Slot::Normal, QString::fromLatin1(normal));
    button->setSlotArtwork(Slot::Down, QString::fromLatin1(down));
    if (disabled)
        button->setSlotArtwork(Slot::Disabled, QString::fromLatin1(disabled));
    return button;
}

} // namespace

WABMetalButton::WABMetalButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

WABMetalButton::~WABMetalButton() = default;

void WABMetalButton::setNormalImage(const QImage &image) { storeImage(m_normalImage, image, this); }
void WABMetalButton::setDownImage(const QImage &image) { storeImage(m_downImage, image, this); }
void WABMetalButton::setDisabledImage(const QImage &image) { storeImage(m_disabledImage, image, this); }
void WABMetalButton::setImage(const QImage &image)
{
    if (m_image.cacheKey() == image.cacheKey())
        return;
    m_image = image;
    update();
}

void WABMetalButton::setSlotArtwork(Slot slot, const QString &name)
{
    switch (slot) {
    case Slot::Normal:
        m_normalImage.setNamed(name);
        break;
    case Slot::Down:
        m_downImage.setNamed(name);
        break;
    case Slot::Disabled:
        m_disabledImage.setNamed(name);
        break;
    default:
        return;
    }
    update();
}

void WABMetalButton::setBordered(bool bordered)
{
    m_bordered = bordered;
    update();
}

void WABMetalButton::setBezelStyle(BezelStyle style)
{
    m_bezelStyle = style;
    update();
}

void WABMetalButton::setButtonType(ButtonType type)
{
    m_buttonType = type;
    setCheckable(type == ButtonType::Toggle);
}

std::unique_ptr<WABMetalButton> WABMetalButton::makeEmpty() const { return std::make_unique<WABMetalButton>(); }

std::unique_ptr<WABMetalButton> WABMetalButton::copy() const
{
    std::unique_ptr<WABMetalButton> button = makeEmpty();
    button->setGeometry(geometry());
    button->setNormalImage(normalImage());
    button->setDownImage(downImage());
    button->setDisabledImage(disabledImage());
    return button;
}

QVariantMap WABMetalButton::encodeImages() const
{
    return {{disabledKey, WABMetalArchive::imageData(disabledImage())},
            {normalKey, WABMetalArchive::imageData(normalImage())},
            {downKey, WABMetalArchive::imageData(downImage())}};
}

void WABMetalButton::decodeImages(const QVariantMap &archive)
{
    if (archive.contains(disabledKey))
        setDisabledImage(WABMetalArchive::imageFromData(archive.value(disabledKey)));
    if (archive.contains(normalKey))
        setNormalImage(WABMetalArchive::imageFromData(archive.value(normalKey)));
    if (archive.contains(downKey))
        setDownImage(WABMetalArchive::imageFromData(archive.value(downKey)));
}

Slot WABMetalButton::currentSlot() const { return WABMetalButtonLook::metalSlot(isEnabled(), isDown()); }

QImage WABMetalButton::slotImage(Slot slot) const
{
    switch (slot) {
    case Slot::Normal:
        return m_normalImage.image();
    case Slot::Down:
        return m_downImage.image();
    case Slot::Disabled:
        return m_disabledImage.image();
    default:
        return {};
    }
}

QImage WABMetalButton::imageForSlot(Slot slot) const { return slotImage(slot); }

QSize WABMetalButton::sizeHint() const { return size(); }

// The window looks active while it is key or main, or while its sheet looks
// active (a window-modal dialog over it keeps its buttons looking active).
bool WABMetalButton::windowLooksActive() const { return isVisible() && WTKWindowAdditions::windowHasActiveAppearance(this); }

void WABMetalButton::setTitleBaselineOffset(qreal offset)
{
    m_titleBaselineOffset = offset;
    update();
}

void WABMetalButton::drawBase(QPainter &painter) const
{
    if (m_bordered && m_bezelStyle == BezelStyle::TexturedRounded)
        WTKButtonArtwork::drawTexturedRoundedBezel(painter, rect(), isDown() || (isCheckable() && isChecked()), isEnabled());
    if (!m_image.isNull()) {
        painter.save();
        painter.setOpacity(isEnabled() ? 1.0 : 0.45);
        painter.drawImage(WABMetalButtonLook::centredFaceOrigin(size(), m_image.size()), m_image);
        painter.restore();
    }
    // A title (the check toggle's label, after the spaces that leave room
    // for its box) in the button's text colour, from the left edge.
    if (!text().isEmpty()) {
        painter.save();
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(QRectF(rect()).translated(0, -m_titleBaselineOffset),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
        painter.restore();
    }
}

void WABMetalButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBase(painter);
    const QImage image = slotImage(currentSlot());
    if (image.isNull())
        return;
    painter.setOpacity(WABMetalButtonLook::backgroundFraction(windowLooksActive()));
    painter.drawImage(WABMetalButtonLook::bottomLeftOrigin(size(), image.size()), image);
    if (hasFocus())
        WTKButtonArtwork::drawKeyboardFocusRing(painter, rect(), palette().color(QPalette::Highlight));
}

std::unique_ptr<WABMetalButton> WABMetalButton::addMetalButton() { return makeTextured(23, 20, "AddMetal"); }
std::unique_ptr<WABMetalButton> WABMetalButton::removeMetalButton() { return makeTextured(23, 20, "RemoveMetal"); }
std::unique_ptr<WABMetalButton> WABMetalButton::emailMetalButton() { return makeTextured(27, 20, "EmailMetal"); }
std::unique_ptr<WABMetalButton> WABMetalButton::refreshMetalButton() { return makeTextured(23, 20, "RefreshMetal"); }
std::unique_ptr<WABMetalButton> WABMetalButton::importMetalButton() { return makeTextured(23, 20, "ImportMetal"); }
std::unique_ptr<WABMetalButton> WABMetalButton::prefMetalButton() { return makeTextured(23, 20, "SmartMetal"); }
std::unique_ptr<WABMetalButton> WABMetalButton::trashMetalButton() { return makeTextured(23, 20, "TrashMetal"); }

std::unique_ptr<WABMetalButton> WABMetalButton::quickTaskMetalButton()
{
    return makeQuick(ButtonType::MomentaryChange, "QuickTaskMetal", "QuickTaskDown", "QuickTaskDisabled");
}

std::unique_ptr<WABMetalButton> WABMetalButton::quickEventMetalButton()
{
    return makeQuick(ButtonType::Toggle, "QuickEventMetal", "QuickEventDown", nullptr);
}
