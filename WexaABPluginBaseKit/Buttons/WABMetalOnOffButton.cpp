#include "WABMetalOnOffButton.h"

#include "WABMetalArtwork.h"
#include "WTKButtonArtwork.h"
#include "WABMetalButtonLook.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

std::unique_ptr<WABMetalOnOffButton> makeOnOff(int width, const char *image, const char *alternate)
{
    auto button = std::make_unique<WABMetalOnOffButton>();
    button->resize(width, 20);
    button->setImage(WABMetalArtwork::image(QString::fromLatin1(image)));
    button->setAlternateImage(WABMetalArtwork::image(QString::fromLatin1(alternate)));
    return button;
}

} // namespace

WABMetalOnOffButton::WABMetalOnOffButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

WABMetalOnOffButton::~WABMetalOnOffButton() = default;

void WABMetalOnOffButton::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void WABMetalOnOffButton::setAlternateImage(const QImage &image)
{
    m_alternateImage = image;
    update();
}

void WABMetalOnOffButton::setState(bool on)
{
    if (m_state == on)
        return;
    m_state = on;
    update();
}

QImage WABMetalOnOffButton::currentFace() const { return m_state ? m_alternateImage : m_image; }

QSize WABMetalOnOffButton::sizeHint() const { return size(); }

void WABMetalOnOffButton::mousePressEvent(QMouseEvent *event)
{
    if (m_lockMouseDown) {
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void WABMetalOnOffButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    WTKButtonArtwork::drawTexturedRoundedBezel(painter, rect(), isDown(), isEnabled());
    const QImage face = currentFace();
    if (face.isNull())
        return;
    painter.setOpacity(WABMetalButtonLook::faceFraction(isEnabled()));
    painter.drawImage(WABMetalButtonLook::centredFaceOrigin(size(), face.size()), face);
}

std::unique_ptr<WABMetalOnOffButton> WABMetalOnOffButton::editMetalButton()
{
    return makeOnOff(23, "EditMetal", "EditHighlighted");
}
std::unique_ptr<WABMetalOnOffButton> WABMetalOnOffButton::quickEditMetalButton()
{
    return makeOnOff(26, "QuickEditMetal", "QuickEditHighlighted");
}
std::unique_ptr<WABMetalOnOffButton> WABMetalOnOffButton::notificationMetalButton()
{
    return makeOnOff(26, "notification_off", "notification_on");
}
std::unique_ptr<WABMetalOnOffButton> WABMetalOnOffButton::listMetalButton()
{
    return makeOnOff(26, "list_off", "list_on");
}
std::unique_ptr<WABMetalOnOffButton> WABMetalOnOffButton::taskForEventMetalButton()
{
    return makeOnOff(26, "TaskForEventMetal", "TaskForEventHighlighted");
}
std::unique_ptr<WABMetalOnOffButton> WABMetalOnOffButton::showTabsMetalButton()
{
    return makeOnOff(26, "ShowTabsMetal", "ShowTabsHighlighted");
}
