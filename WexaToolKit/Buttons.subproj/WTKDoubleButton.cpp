#include "WTKDoubleButton.h"

#include "WTKButton.h"
#include "WTKButtonArtwork.h"
#include "WTKButtonCellBase.h"

#include "WFKImageAdditions.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>

bool wtkUsesGraphiteTint(const QPalette &palette)
{
    // A grey accent is the graphite look: a selection colour with hardly
    // any hue of its own.
    return palette.color(QPalette::Active, QPalette::Highlight).hsvSaturationF() < 0.15;
}

namespace {

WTKButton *makeHalf(QWidget *parent, const QRect &geometry)
{
    auto *half = new WTKButton(parent);
    half->setGeometry(geometry);
    half->setFlat(true);
    half->setFocusPolicy(Qt::NoFocus);
    // The halves are transparent: the double button's picture shows them.
    half->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    return half;
}

} // namespace

WTKDoubleButton::WTKDoubleButton(QWidget *parent)
    : QWidget(parent)
{
    resize(53, 26);
    setFixedSize(53, 26);
    m_leftButton = makeHalf(this, QRect(5, 3, 21, 20));
    m_rightButton = makeHalf(this, QRect(27, 3, 21, 20));
    connect(m_leftButton, &QPushButton::clicked, this, &WTKDoubleButton::_leftButtonActivated);
    connect(m_rightButton, &QPushButton::clicked, this, &WTKDoubleButton::_rightButtonActivated);
}

WTKDoubleButton::~WTKDoubleButton() = default;

void WTKDoubleButton::awakeFromNib()
{
    if (!m_observing) {
        m_observing = true;
        connect(m_leftButton, &WTKButton::buttonMouseDown, this, &WTKDoubleButton::_leftButtonDown);
        connect(m_rightButton, &WTKButton::buttonMouseDown, this, &WTKDoubleButton::_rightButtonDown);
    }
    _leftButtonActivated();
}

void WTKDoubleButton::setImageForLeftButton(const QImage &image)
{
    if (image.isNull())
        return;
    m_leftIcon = image;
    _drawPictures();
}

void WTKDoubleButton::setImageForRightButton(const QImage &image)
{
    if (image.isNull())
        return;
    m_rightIcon = image;
    _drawPictures();
}

void WTKDoubleButton::setToolTipForLeftButton(const QString &toolTip)
{
    if (!toolTip.isNull())
        m_leftButton->setToolTip(toolTip);
}

void WTKDoubleButton::setToolTipForRightButton(const QString &toolTip)
{
    if (!toolTip.isNull())
        m_rightButton->setToolTip(toolTip);
}

void WTKDoubleButton::loadPicture(const char *metal, const char *blue, const char *graphite)
{
    WTKButtonArtwork::registerImages();
    // The Aqua look follows the desktop's accent: graphite for a grey one,
    // blue otherwise.
    const char *aqua = wtkUsesGraphiteTint(palette()) ? graphite : blue;
    m_pictureName = QLatin1String(m_mode == MetalMode ? metal : aqua);
    m_loadedPicture = WFKImageAdditions::imageNamedInBundleForClass(m_pictureName, QStringLiteral("WTKDoubleButton"));
}

void WTKDoubleButton::_leftButtonDown()
{
    loadPicture("LeftDoublePressed.tiff", "BlueLeftPressed.tif", "GrafLeftPressed.tif");
    _drawPictures();
}

void WTKDoubleButton::_leftButtonActivated()
{
    loadPicture("LeftDoublePressed.tiff", "BlueLeftStd.tif", "GrafLeftStd.tif");
    emit leftActivated();
    _drawPictures();
}

void WTKDoubleButton::_rightButtonDown()
{
    loadPicture("RightDoublePressed.tiff", "BlueRightPressed.tif", "GrafRightPressed.tif");
    _drawPictures();
}

void WTKDoubleButton::_rightButtonActivated()
{
    loadPicture("RightDoublePressed.tiff", "BlueRightStd.tif", "GrafRightStd.tif");
    emit rightActivated();
    _drawPictures();
}

void WTKDoubleButton::_updateButtonTheme()
{
    if (m_pictureName.contains(QLatin1String("Left")))
        _leftButtonActivated();
    else
        _rightButtonActivated();
}

void WTKDoubleButton::_drawPictures()
{
    if (m_loadedPicture.isNull()) {
        update();
        return;
    }
    m_picture = m_loadedPicture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&m_picture);
    // The icons stand 5 points above the picture's lower edge.
    const qreal h = m_picture.height();
    wtkDrawImageAt(painter, m_leftIcon, QPointF(7, wtkTopFromBottom(h, 5, m_leftIcon.height())));
    wtkDrawImageAt(painter, m_rightIcon, QPointF(29, wtkTopFromBottom(h, 5, m_rightIcon.height())));
    painter.end();
    update();
}

void WTKDoubleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    wtkDrawImageAt(painter, m_picture, QPointF(0, 0));
}

void WTKDoubleButton::changeEvent(QEvent *event)
{
    // A change of the desktop's colours redraws the selected half's picture
    // (and sends its action again).
    if (m_observing && event->type() == QEvent::PaletteChange && !m_pictureName.isEmpty())
        _updateButtonTheme();
    QWidget::changeEvent(event);
}
