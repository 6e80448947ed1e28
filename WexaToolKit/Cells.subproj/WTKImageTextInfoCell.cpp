#include "WTKImageTextInfoCell.h"

#include "WTKButtonCellBase.h"
#include "platform/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace WTKImageTextInfoCellLayout {

int hitButton(const QRectF &frame, const QPointF &p, const HitInput &in)
{
    if (frame.isEmpty())
        return -1;
    const double x = frame.x(), y = frame.y(), w = frame.width();
    if (in.infoShown) {
        const double left = x + w - in.infoImage.width() - 4;
        if (p.x() >= left && p.y() >= y && p.y() <= y + in.infoImage.height())
            return 0;
    }
    if (in.actionShown) {
        const double infoWidth = in.infoShown ? in.infoImage.width() : 0;
        const double left = x + w - infoWidth - in.actionImage.width() - 8;
        if (p.x() >= left && p.y() >= y && p.y() <= y + in.actionImage.height())
            return 1;
    }
    return -1;
}

QRectF infoButtonFrame(const QRectF &frame, bool shown, const QSizeF &infoImage, bool expanded)
{
    if (!shown)
        return {};
    const double d = expanded ? 2 : 0;
    return QRectF(frame.x() + frame.width() - infoImage.width() - 4, frame.y() + d, infoImage.width(),
                  frame.height() - d);
}

int nextProgressIndex(int index)
{
    index -= 2;
    return index < 0 ? WTKImageTextInfoCell::kProgressFrameCount - 1 : index;
}

QRectF noteRect(const QRectF &frame, double textX, double mainTextHeight)
{
    return QRectF(textX + 7, frame.y() + mainTextHeight + 5, frame.width() - 10,
                  frame.height() - mainTextHeight - 3);
}

} // namespace WTKImageTextInfoCellLayout

namespace {

using Layout = WTKImageTextInfoCellLayout::HitInput;

} // namespace

QFont WTKImageTextInfoCell::noteFont()
{
    // The toolkit's sizes are one point to a pixel, as the titles' are.
    return WTKButtonCellBase::systemFont(10);
}

QImage WTKImageTextInfoCell::infoImage(bool hide, InfoImage variant)
{
    // A small disc: an "i" to show the information, an upward chevron to
    // hide it. Selected variants are white on the selection, black ones
    // for the heads-up look; down variants are darker.
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc, mark;
    switch (variant) {
    case InfoImage::Normal: disc = QColor(150, 150, 150); mark = Qt::white; break;
    case InfoImage::Down: disc = QColor(95, 95, 95); mark = Qt::white; break;
    case InfoImage::Selected: disc = Qt::white; mark = QColor(56, 117, 215); break;
    case InfoImage::DownSelected: disc = QColor(210, 220, 240); mark = QColor(30, 70, 150); break;
    case InfoImage::Black: disc = QColor(20, 20, 20); mark = Qt::white; break;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    painter.setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (hide) {
        QPainterPath chevron;
        chevron.moveTo(4, 8.5);
        chevron.lineTo(7, 5.5);
        chevron.lineTo(10, 8.5);
        painter.drawPath(chevron);
    } else {
        painter.drawLine(QPointF(7, 6.5), QPointF(7, 10.5));
        painter.setPen(Qt::NoPen);
        painter.setBrush(mark);
        painter.drawEllipse(QPointF(7, 3.9), 1.1, 1.1);
    }
    return image;
}

QImage WTKImageTextInfoCell::progressStrip(bool highlighted)
{
    // 18 frames of a spinner with twelve spokes, one above the other.
    auto make = [](const QColor &colour) {
        QImage strip(kProgressFrameSize, kProgressFrameSize * kProgressFrameCount, QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        QPainter painter(&strip);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int frame = 0; frame < kProgressFrameCount; ++frame) {
            const QPointF centre(9, frame * kProgressFrameSize + 9);
            for (int spoke = 0; spoke < 12; ++spoke) {
                const double angle = (spoke * 30.0 + frame * 20.0) * std::numbers::pi / 180.0;
                QColor c = colour;
                c.setAlphaF(0.2 + 0.8 * spoke / 11.0);
                painter.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
                painter.drawLine(centre + QPointF(std::cos(angle) * 4, std::sin(angle) * 4),
                                 centre + QPointF(std::cos(angle) * 7.5, std::sin(angle) * 7.5));
            }
        }
        return strip;
    };
    static const QImage normal = make(QColor(80, 80, 80));
    static const QImage selected = make(Qt::white);
    return highlighted ? selected : normal;
}

WTKImageTextInfoCell::WTKImageTextInfoCell() = default;
WTKImageTextInfoCell::~WTKImageTextInfoCell() = default;

ActionButtonCell &WTKImageTextInfoCell::setupInfoActionButton()
{
    if (!m_infoActionButton) {
        m_infoActionButton = std::make_shared<ActionButtonCell>();
        applyImageSet();
    }
    return *m_infoActionButton;
}

void WTKImageTextInfoCell::applyImageSet()
{
    if (!m_infoActionButton)
        return;
    const bool hide = m_isExpanded;
    using I = InfoImage;
    if (hudMode()) {
        m_infoActionButton->setNormalImage(infoImage(hide, I::Selected));
        m_infoActionButton->setDownImage(infoImage(hide, I::DownSelected));
        m_infoActionButton->setSelectedImage(infoImage(hide, I::Black));
        m_infoActionButton->setDownSelectedImage(infoImage(hide, I::Black));
    } else {
        m_infoActionButton->setNormalImage(infoImage(hide, I::Normal));
        m_infoActionButton->setDownImage(infoImage(hide, I::Down));
        m_infoActionButton->setSelectedImage(infoImage(hide, I::Selected));
        m_infoActionButton->setDownSelectedImage(infoImage(hide, I::DownSelected));
    }
}

void WTKImageTextInfoCell::setShowActionInfoCell(bool show)
{
    m_showInfoActionCell = show;
    if (show)
        setupInfoActionButton();
}

void WTKImageTextInfoCell::setShowProgressCell(bool show)
{
    // As the main cell's: the progress takes the place of the right action
    // button, and of the information button as well.
    m_showProgress = show;
    if (show) {
        setShowActionCell(false);
        setShowActionInfoCell(false);
    }
}

void WTKImageTextInfoCell::setExpanded(bool expanded)
{
    m_isExpanded = expanded;
    applyImageSet();
}

void WTKImageTextInfoCell::setInfoActionButtonAction(const QByteArray &action)
{
    setupInfoActionButton().setAction(action);
}

void WTKImageTextInfoCell::setInfoActionButtonTarget(QObject *target)
{
    setupInfoActionButton().setTarget(target);
}

void WTKImageTextInfoCell::setInfoActionButtonNormalImage(const QImage &image)
{
    setupInfoActionButton().setNormalImage(image);
}

void WTKImageTextInfoCell::setInfoActionButtonSelectedImage(const QImage &image)
{
    setupInfoActionButton().setSelectedImage(image);
}

void WTKImageTextInfoCell::setInfoActionButtonDownImage(const QImage &image)
{
    setupInfoActionButton().setDownImage(image);
}

void WTKImageTextInfoCell::setInfoActionButtonDownSelectedImage(const QImage &image)
{
    setupInfoActionButton().setDownSelectedImage(image);
}

void WTKImageTextInfoCell::setIsTracked(bool tracked)
{
    if (m_lastTrackedCellFlag == 1 && rightActionButton())
        rightActionButton()->setIsTracked(tracked);
    else if (m_lastTrackedCellFlag == 0 && m_infoActionButton)
        m_infoActionButton->setIsTracked(tracked);
}

bool WTKImageTextInfoCell::trackMouse(const QPointF &point, const QRectF &frame, QWidget *controlView, bool untilMouseUp)
{
    Q_UNUSED(untilMouseUp)
    Layout input;
    input.infoShown = m_showInfoActionCell && m_infoActionButton;
    if (input.infoShown)
        input.infoImage = m_infoActionButton->normalImage().size();
    input.actionShown = showActionCell() && rightActionButton() && !rightActionButton()->normalImage().isNull();
    if (input.actionShown)
        input.actionImage = rightActionButton()->normalImage().size();
    const int hit = WTKImageTextInfoCellLayout::hitButton(frame, point, input);
    if (m_infoActionButton && hit != 0)
        m_infoActionButton->setIsTracked(false);
    if (rightActionButton() && hit != 1)
        rightActionButton()->setIsTracked(false);
    m_lastTrackedCellFlag = hit;
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    if (hit == 0) {
        const double iw = input.infoImage.width();
        return m_infoActionButton->trackMouse(QRectF(x + w - iw - 4, y, iw, h), controlView);
    }
    if (hit == 1) {
        const double infoWidth = input.infoShown ? input.infoImage.width() : 0;
        const double aw = input.actionImage.width();
        return rightActionButton()->trackMouse(QRectF(x + w - infoWidth - aw - 8, y, aw, h), controlView);
    }
    return false;
}

bool WTKImageTextInfoCell::mouseUp(const QPointF &point, QWidget *controlView)
{
    if (m_infoActionButton && m_infoActionButton->mouseUp(point, controlView))
        return true;
    return WTKImageTextCell::mouseUp(point, controlView);
}

void WTKImageTextInfoCell::adjustColours(WTKImageTextColours &colours, const WTKImageTextDrawContext &) const
{
    // The badge starts light grey; the backgrounds that change colours do
    // so as the main cell's do, except the pattern ones.
    colours.badge = platform::namedLightGray();
    if (drawAquaProgressBackground())
        return;
    if (drawBezierBackground()) {
        // White on the rounded end, in the heads-up look too.
        if (isHighlighted())
            colours.title = Qt::white;
        return;
    }
    if (drawPatternBackground() || drawMailPatternBackground()) {
        colours.secondPart = Qt::white;
        if (isHighlighted()) {
            colours.title = Qt::white;
            colours.secondPart = Qt::black;
            colours.badge = Qt::white;
        }
    }
}

QRectF WTKImageTextInfoCell::rightActionButtonFrame(const QRectF &laidOut) const
{
    // The main cell's layout, in the frame draw() hands it (the row less the
    // information button's room), puts the button 2 points from that
    // frame's right end; it belongs 4 points from it beside a shown
    // information button, and 8 from the row's end without one.
    QRectF frame = laidOut;
    frame.translate(m_showInfoActionCell && m_infoActionButton ? -2 : -6, 0);
    if (m_isExpanded)
        frame.adjust(0, 3, 0, -3);
    return frame;
}

bool WTKImageTextInfoCell::rightActionButtonHighlighted(const WTKImageTextDrawContext &context) const
{
    return isHighlighted() && context.isFirstResponder && context.applicationActive;
}

void WTKImageTextInfoCell::draw(QPainter &painter, const QRectF &frame, const WTKImageTextDrawContext &context)
{
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    if (needsLine()) {
        const QRectF row = context.inOutlineView ? QRectF(0, y, x + w, h) : frame;
        painter.fillRect(QRectF(row.x() + 3, y + 7, row.width() - 6, 2), platform::namedLightGray());
        return;
    }
    const bool infoShown = m_showInfoActionCell && m_infoActionButton;
    const QSizeF infoSize = infoShown ? QSizeF(m_infoActionButton->normalImage().size()) : QSizeF();
    const QRectF infoFrame = WTKImageTextInfoCellLayout::infoButtonFrame(frame, infoShown, infoSize, m_isExpanded);
    double reducedWidth = w;
    if (infoShown)
        reducedWidth -= infoSize.width() + 4;
    if (m_showProgress)
        reducedWidth -= 22;

    // The main cell draws background, icon, texts and the action button in
    // what is left; an expanded cell aligns them to the top, its buttons'
    // pictures included.
    setTopAligned(m_isExpanded);
    const WTKImagePosition buttonPicture = m_isExpanded ? WTKImagePosition::ImageAbove : WTKImagePosition::ImageOnly;
    if (showActionCell() && rightActionButton())
        rightActionButton()->setImagePosition(buttonPicture);
    if (m_infoActionButton)
        m_infoActionButton->setImagePosition(buttonPicture);
    WTKImageTextCell::draw(painter, QRectF(x, y, reducedWidth, h), context);

    const bool keyFocus = context.isFirstResponder && context.windowIsKey;
    if (m_isExpanded && !m_subPartTitle.isEmpty()) {
        const QFontMetricsF metrics(font());
        const double textX = titleOrigin(QRectF(x, y, reducedWidth, h), context).x();
        const bool white = hudMode() ? !isHighlighted() : (isHighlighted() && keyFocus);
        painter.save();
        painter.setFont(noteFont());
        painter.setPen(white ? QColor(Qt::white) : platform::namedDarkGray());
        // The note runs the row's whole width under the title: the buttons'
        // pictures stand at the top of an expanded row.
        painter.drawText(WTKImageTextInfoCellLayout::noteRect(frame, textX, metrics.height()),
                         int(Qt::AlignLeft | Qt::AlignTop) | int(Qt::TextWordWrap), m_subPartTitle);
        painter.restore();
    }

    if (m_showProgress) {
        const QRectF progress(x + w - 22, y, kProgressFrameSize, h);
        const double offset = m_isExpanded ? 0 : std::ceil((h - kProgressFrameSize) / 2);
        const QImage strip = progressStrip(isHighlighted());
        painter.drawImage(QPointF(progress.x(), progress.y() + offset), strip,
                          QRectF(0, kProgressFrameSize * m_progressIndex, kProgressFrameSize, kProgressFrameSize));
        m_progressIndex = WTKImageTextInfoCellLayout::nextProgressIndex(m_progressIndex);
    } else if (infoShown) {
        m_infoActionButton->setHighlighted(rightActionButtonHighlighted(context));
        m_infoActionButton->draw(painter, infoFrame, WTKCellDrawContext());
    }
}
