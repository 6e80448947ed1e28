#include "WTKNMButton.h"

#include "WTKBarsArtwork.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kHeight = 22;

} // namespace

bool wtkNMButtonIsDefaultKey(const QString &keyEquivalent)
{
    return keyEquivalent == QLatin1String("\r") || keyEquivalent == QLatin1String("R");
}

WTKNMButton::WTKNMButton(QWidget *parent)
    : WTKBGButton(parent)
    , m_pulseTimer(new QTimer(this))
{
    setWindowBackgroundRedrawn(false);
    setFocusPolicy(Qt::StrongFocus);
    cell().setImagePosition(WTKImagePosition::ImageLeft);
    resize(width(), kHeight);
    setFixedHeight(kHeight);
    cell().setVerticalOffset(qint64(std::floor((kHeight - 8) / 2.0)));
    loadNormalImages();
    m_pulseTimer->setInterval(120);
    connect(m_pulseTimer, &QTimer::timeout, this, &WTKNMButton::refreshDisplay);
}

WTKNMButton::~WTKNMButton() = default;

void WTKNMButton::loadNormalImages()
{
    WTKBGButtonCell &c = cell();
    c.setLeftPartImage(wtkSkin("NM-leftcap-N.tiff"));
    c.setLeftPartAlternateImage(wtkSkin("NM-leftcap-P-blue.tiff"));
    c.setRightPartImage(wtkSkin("NM-rightcap-N.tiff"));
    c.setRightPartAlternateImage(wtkSkin("NM-rightcap-P-blue.tiff"));
    c.setMiddleImage(wtkSkin("NM-mid-N.tiff"));
    c.setMiddleAlternateImage(wtkSkin("NM-mid-P-blue.tiff"));
}

void WTKNMButton::setKeyEquivalent(const QString &key)
{
    m_keyEquivalent = key;
    if (key == QLatin1String("\r"))
        setShortcut(QKeySequence(Qt::Key_Return));
    else
        setShortcut(key.size() == 1 ? QKeySequence(key) : QKeySequence());
    if (!cell().isEnabled())
        return;
    if (wtkNMButtonIsDefaultKey(key))
        startPulsing();
    else
        stopPulsing();
}

void WTKNMButton::startPulsing()
{
    if (!cell().isEnabled() || m_pulseTimer->isActive())
        return;
    WTKBGButtonCell &c = cell();
    c.setLeftPartImage(wtkSkin("NM-leftcap-P-blue.tiff"));
    c.setLeftPartAlternateImage(wtkSkin("NM-leftcap-PP-blue.tiff"));
    c.setRightPartImage(wtkSkin("NM-rightcap-P-blue.tiff"));
    c.setRightPartAlternateImage(wtkSkin("NM-rightcap-PP-blue.tiff"));
    c.setMiddleImage(wtkSkin("NM-mid-P-blue.tiff"));
    c.setMiddleAlternateImage(wtkSkin("NM-mid-PP-blue.tiff"));
    c.setClicked(true);
    c.setPressed(false);
    m_pulseTimer->start();
    update();
}

void WTKNMButton::stopPulsing()
{
    loadNormalImages();
    cell().resetAlphaSelectedMode();
    m_pulseTimer->stop();
    update();
}

bool WTKNMButton::isPulsing() const
{
    return m_pulseTimer->isActive();
}

void WTKNMButton::refreshDisplay()
{
    cell().decreaseAlphaSelectedMode();
    repaint();
}

void WTKNMButton::paintEvent(QPaintEvent *event)
{
    if (m_pulseTimer->isActive()) {
        // The steady blue under the fading pulse.
        QPainter painter(this);
        const QImage left = wtkSkin("NM-leftcap-P-blue.tiff"), right = wtkSkin("NM-rightcap-P-blue.tiff");
        const WTKBGButtonPieceRects pieces = wtkBGButtonPieceRects(QRectF(rect()), left.width(), right.width());
        wtkDrawImage(painter, left, pieces.left);
        wtkDrawImage(painter, right, pieces.right);
        wtkDrawImage(painter, wtkSkin("NM-mid-P-blue.tiff"), pieces.middle);
    }
    WTKBGButton::paintEvent(event);
}

void WTKNMButton::mousePressEvent(QMouseEvent *event)
{
    if (!cell().isEnabled()) {
        event->ignore();
        return;
    }
    if (wtkNMButtonIsDefaultKey(m_keyEquivalent))
        cell().resetAlphaSelectedMode();
    WTKBGButton::mousePressEvent(event);
}

void WTKNMButton::mouseReleaseEvent(QMouseEvent *event)
{
    WTKBGButton::mouseReleaseEvent(event);
    // The default button goes on pulsing after a click.
    if (m_pulseTimer->isActive())
        cell().setClicked(true);
}

void WTKNMButton::resizeEvent(QResizeEvent *event)
{
    WTKBGButton::resizeEvent(event);
    if (titleOffsetFollowsHeight())
        cell().setVerticalOffset(qint64(std::floor((height() - 8) / 2.0)));
}

void WTKNMButton::changeEvent(QEvent *event)
{
    WTKBGButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled() && m_keyEquivalent == QLatin1String("\r"))
            startPulsing();
        else
            stopPulsing();
    }
}
