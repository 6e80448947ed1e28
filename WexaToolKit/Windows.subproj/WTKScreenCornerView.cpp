#include "WTKScreenCornerView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

#include "WFKImageAdditions.h"
#include "WTKSharedArtwork_p.h"

namespace {

const char kWindowModeKey[] = "windowMode";
const char kBackgroundName[] = "ScreenBackground";
const char kCornerName[] = "desktopCorner.tiff";

// A screen: a dark bezel around a blue desktop with a menu bar.
QImage drawnScreenBackground()
{
    QImage image = WTKSharedArtwork::blankImage(96, 65);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bezel = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRoundedRect(bezel, 4, 4);
    const QRectF desktop = bezel.adjusted(3, 3, -3, -3);
    QLinearGradient gradient(desktop.topLeft(), desktop.bottomLeft());
    gradient.setColorAt(0, QColor(92, 146, 214));
    gradient.setColorAt(1, QColor(40, 84, 158));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRect(desktop);
    painter.fillRect(QRectF(desktop.x(), desktop.y(), desktop.width(), 3), QColor(235, 235, 235));
    return image;
}

// The mark of the chosen corner: a little window, as large as a button.
QImage drawnDesktopCorner()
{
    QImage image = WTKSharedArtwork::blankImage(32, 20);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(image.rect()).adjusted(4, 3, -4, -3);
    painter.setPen(QPen(QColor(40, 40, 40, 220), 1));
    painter.setBrush(QColor(250, 250, 250, 235));
    painter.drawRoundedRect(box, 2, 2);
    painter.fillRect(QRectF(box.x() + 1, box.y() + 1, box.width() - 2, 3), QColor(120, 120, 120));
    return image;
}

// The view's pictures, looked up once by name in the toolkit's bundle (drawn
// here when it has no file of that name) and kept.
QImage cornerViewImage(const char *name)
{
    static const bool registered = [] {
        WFKImageAdditions::setNamedImageMaker(QLatin1String(kBackgroundName), drawnScreenBackground);
        WFKImageAdditions::setNamedImageMaker(QLatin1String(kCornerName), drawnDesktopCorner);
        return true;
    }();
    Q_UNUSED(registered);
    return WFKImageAdditions::imageNamedInBundleForClass(QLatin1String(name), QStringLiteral("WTKScreenCornerView"));
}

// A corner button: borderless, showing its image only (none until its
// corner is chosen) and, while held down, its alternate image, the mark
// of the choice it makes.
class CornerButton : public QAbstractButton
{
public:
    using QAbstractButton::QAbstractButton;
    QImage image;
    QImage alternateImage;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QImage &shown = isDown() ? alternateImage : image;
        if (shown.isNull())
            return;
        QPainter painter(this);
        if (!isEnabled())
            painter.setOpacity(0.4);
        painter.drawImage(QRectF(rect()), shown);
    }
};

CornerButton *cornerButtonAt(QAbstractButton *const (&buttons)[4], int corner)
{
    return static_cast<CornerButton *>(buttons[corner]);
}

} // namespace

WTKScreenCornerView::WTKScreenCornerView(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(96, 65);
    // Top buttons sit 3 points from the top, bottom ones 5 from the bottom.
    const QPoint origins[4] = {QPoint(1, 3), QPoint(62, 3), QPoint(1, 40), QPoint(62, 40)};
    for (int corner = 0; corner < 4; ++corner) {
        auto *button = new CornerButton(this);
        button->setGeometry(QRect(origins[corner], QSize(32, 20)));
        button->setFocusPolicy(Qt::NoFocus);
        button->alternateImage = cornerViewImage(kCornerName);
        connect(button, &QAbstractButton::clicked, this, [this, corner] { chooseCorner(corner); });
        m_buttons[corner] = button;
    }
}

WTKScreenCornerView::~WTKScreenCornerView() = default;

QAbstractButton *WTKScreenCornerView::cornerButton(int mode) const
{
    return mode >= 0 && mode < 4 ? m_buttons[mode] : nullptr;
}

bool WTKScreenCornerView::isCornerMarked(int mode) const
{
    return mode >= 0 && mode < 4 && !cornerButtonAt(m_buttons, mode)->image.isNull();
}

void WTKScreenCornerView::encodeWithCoder(QVariantMap &archive) const
{
    archive.insert(QLatin1String(kWindowModeKey), QVariant::fromValue(qint32(m_mode)));
}

void WTKScreenCornerView::initWithCoder(const QVariantMap &archive)
{
    m_mode = archive.value(QLatin1String(kWindowModeKey)).toInt();
}

void WTKScreenCornerView::setWindowMode(int mode)
{
    m_mode = -1;
    chooseCorner(mode >= 1 && mode <= 3 ? mode : 0);
}

void WTKScreenCornerView::chooseCorner(int mode)
{
    if (m_mode == mode)
        return;
    for (int corner = 0; corner < 4; ++corner) {
        cornerButtonAt(m_buttons, corner)->image = corner == mode ? cornerViewImage(kCornerName) : QImage();
        m_buttons[corner]->update();
    }
    m_mode = mode;
    Q_EMIT cornerChosen(this);
}

void WTKScreenCornerView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void WTKScreenCornerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.5);
    painter.drawImage(QPointF(0, 0), cornerViewImage(kBackgroundName));
}
