#include "WTKImageView.h"

#include "WTKButtonCellBase.h"
#include "WTKImage.h"
#include "WTKLocalizedString.h"
#include "WTKURLButton.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The system font of 11 of the toolkit's points (one to a pixel).
QFont captionFont()
{
    return WTKButtonCellBase::systemFont(11);
}

// The link button's width: the number the strings table gives for "175"
// (175 when the key stands for itself), so a translation can widen it.
int linkButtonWidth()
{
    bool ok = false;
    const double width = toolkitString("175").toDouble(&ok);
    return ok && width > 0 ? int(width) : 175;
}

} // namespace

WTKImageViewCaptionLayout WTKImageViewCaptionLayout::compute(const QSizeF &viewSize, QSizeF textSize,
                                                             bool buttonShown, double buttonWidth)
{
    const double W = viewSize.width();
    double tw = textSize.width();
    const double th = textSize.height();
    if (tw > W - 40)
        tw = W - 40;
    WTKImageViewCaptionLayout layout;
    if (!buttonShown) {
        layout.badge = QRectF(15, 15, tw + 10, th + 10);
    } else {
        if (buttonWidth > tw && buttonWidth < W - 35)
            tw = buttonWidth;
        layout.badge = QRectF(15, 10, tw + 10, th + 32);
        layout.buttonOrigin = QPointF(20, th + 18);
    }
    layout.text = QRectF(20, 20, tw, th);
    return layout;
}

WTKImageView::WTKImageView(QWidget *parent)
    : WTKImageFrameView(parent)
{
    popUpMenu = [](QMenu *menu, const QPoint &globalPoint) { menu->popup(globalPoint); };
    startFileDrag = [this](const QString &path) {
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path)});
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        // The file's picture, 32 points square, centred on the mouse.
        drag->setPixmap(QPixmap::fromImage(image().scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        drag->setHotSpot(QPoint(drag->pixmap().width() / 2, drag->pixmap().height() / 2));
        drag->exec(Qt::CopyAction);
    };
}

WTKImageView::~WTKImageView() = default;

void WTKImageView::setImage(const QImage &image)
{
    WTKImageFrameView::setImage(image);
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WTKImageViewChangedNotification"),
                                                                   this);
}

void WTKImageView::setTitle(const QString &title)
{
    m_titleString = title;
    update();
}

void WTKImageView::setImageAndTitle(const QImage &image, const QString &title)
{
    setTitle(title);
    WTKImageFrameView::setImage(image);
}

void WTKImageView::setImageAndTitleAndURL(const QImage &image, const QString &title, const QUrl &url)
{
    if (url.isValid() && !url.isEmpty()) {
        if (!m_errorURLButton) {
            m_errorURLButton = new WTKURLButton(this);
            // 10 points in from the bottom left corner until a caption
            // places it under itself.
            m_errorURLButton->setGeometry(10, height() - 10 - 22, linkButtonWidth(), 22);
            m_buttonRise = 10 + 22;
            m_errorURLButton->setActiveErrorMode(true);
            m_errorURLButton->setTitle(toolkitString("Click here for more details"));
        }
        m_errorURLButton->setButtonURL(url);
        m_errorURLButton->show();
    } else if (m_errorURLButton) {
        m_errorURLButton->hide();
    }
    setTitle(title);
    WTKImageFrameView::setImage(image);
}

void WTKImageView::resizeEvent(QResizeEvent *event)
{
    // The link button keeps its distance to the bottom edge, where its
    // place is measured from.
    if (m_errorURLButton)
        m_errorURLButton->move(m_errorURLButton->x(), event->size().height() - m_buttonRise);
    WTKImageFrameView::resizeEvent(event);
}

void WTKImageView::setMenu(QMenu *menu)
{
    if (menu)
        m_menu = menu;
}

void WTKImageView::drawOverlay(QPainter &painter)
{
    if (m_titleString.isEmpty())
        return;
    const QFont font = captionFont();
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(m_titleString), metrics.height());
    const bool buttonShown = m_errorURLButton && !m_errorURLButton->isHidden();
    const auto layout = WTKImageViewCaptionLayout::compute(size(), textSize, buttonShown,
                                                           buttonShown ? m_errorURLButton->width() : 0);
    if (buttonShown) {
        m_errorURLButton->move(layout.buttonOrigin.toPoint());
        m_buttonRise = height() - m_errorURLButton->y();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath badge;
    badge.addRoundedRect(layout.badge, 10, 10);
    painter.fillPath(badge, QColor(0, 0, 0, 153));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(layout.text, Qt::AlignLeft | Qt::AlignTop,
                     metrics.elidedText(m_titleString, Qt::ElideRight, layout.text.width()));
}

void WTKImageView::mousePressEvent(QMouseEvent *event)
{
    m_pressPoint = event->position().toPoint();
    // Control alone (no other modifier) with the left button, or the right
    // button, opens the context menu.
    const bool controlClick = event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier;
    if ((controlClick || event->button() == Qt::RightButton) && m_menu && popUpMenu)
        popUpMenu(m_menu, event->globalPosition().toPoint());
}

void WTKImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_target && !m_doubleAction.isEmpty())
        platform::sendSelector(m_target, m_doubleAction, this);
}

QString WTKImageView::dragName() const
{
    return m_imageName.isEmpty() ? toolkitString("Picture") : m_imageName;
}

void WTKImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || image().isNull())
        return;
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    // The file is written first, into our private folder; a failed write
    // starts no drag rather than offering a file that is not there.
    const QString path = WTKImage::writeImageForDrag(image(), dragName());
    if (path.isEmpty() || !startFileDrag)
        return;
    startFileDrag(path);
}

QStringList WTKImageView::namesOfPromisedFilesDroppedAtDestination(const QString &folder)
{
    if (image().isNull())
        return {};
    const QByteArray data = WTKImage::dragJpegData(image());
    if (data.isEmpty())
        return {};
    // A picture without a name takes "Picture" for this and later drops.
    if (m_imageName.isEmpty())
        m_imageName = dragName();
    const QString name = m_imageName;
    // One safe file-name component, as a dragged-out file's: the file always
    // lands inside the folder.
    const QString base = WTKImage::dragFileBaseName(name);
    for (int attempt = 0; attempt < 10000; ++attempt) {
        const QString fileName = attempt == 0 ? base + QStringLiteral(".jpeg")
                                              : base + QStringLiteral(" %1.jpeg").arg(attempt);
        const QString path = platform::paths::pathInside(folder, fileName);
        if (path.isEmpty())
            return {};
        QFile file(path);
        if (file.exists())
            continue;
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;   // taken a moment ago: the next number
            return {};
        }
        const bool written = file.write(data) == data.size() && file.flush();
        file.close();
        if (!written) {
            QFile::remove(path);
            return {};
        }
        return {name};
    }
    return {};
}
