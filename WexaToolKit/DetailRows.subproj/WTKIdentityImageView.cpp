#include "WTKIdentityImageView.h"

#include "WTKBorderView.h"
#include "WTKDetailRowSupport.h"
#include "WTKRollOverButton.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/Painting.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

using namespace WTKDetailRows;

QImage wtkDecodeDroppedImage(QIODevice *device)
{
    if (!device)
        return QImage();
    QImageReader reader(device);
    reader.setAllocationLimit(kWTKDroppedImageAllocationMB);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > kWTKDroppedImageMaxSide || declared.height() > kWTKDroppedImageMaxSide)
        return QImage();
    return reader.read();
}

QImage wtkImageFromMimeData(const QMimeData *data)
{
    if (!data)
        return QImage();
    // Dropped files: the last one. Links to anything but files (a picture
    // dragged out of a web page names its address) leave the image data.
    const QList<QUrl> urls = data->hasUrls() ? data->urls() : QList<QUrl>();
    for (auto it = urls.crbegin(); it != urls.crend(); ++it) {
        if (!it->isLocalFile())
            continue;
        QFile file(it->toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return QImage();
        return wtkDecodeDroppedImage(&file);
    }
    for (const QString &format : data->formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        QByteArray bytes = data->data(format);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return wtkDecodeDroppedImage(&buffer);
    }
    // A picture this process put there is already decoded; it keeps to the
    // same limits.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (image.width() <= kWTKDroppedImageMaxSide && image.height() <= kWTKDroppedImageMaxSide)
            return image;
    }
    return QImage();
}

QPointF wtkIdentityExampleOrigin(const QSizeF &well, const QSizeF &example, int controlSize)
{
    const int x = int(well.width() - example.width()) / 2;
    if (controlSize != 0)
        return QPointF(x, int(well.height() - example.height()) / 2);
    return QPointF(x, int(well.height() * 0.5) - 10);
}

QPointF wtkIdentityCaptionOrigin(const QSizeF &well, const QSizeF &caption, int controlSize)
{
    if (controlSize == 2)
        return QPointF((well.width() - caption.width()) * 0.5, std::floor((well.height() - caption.height()) * 0.5));
    return QPointF((well.width() - caption.width()) * 0.5, well.height() * 0.5 - caption.height() - 10);
}

// ----- crop panel

namespace {

WTKPictureTaker::Responder &pictureResponder()
{
    static WTKPictureTaker::Responder responder;
    return responder;
}

} // namespace

QImage WTKPictureTaker::centredSquare(const QImage &input)
{
    const int side = qMin(input.width(), input.height());
    return input.copy((input.width() - side) / 2, (input.height() - side) / 2, side, side);
}

WTKPictureTaker::Result WTKPictureTaker::run(const QImage &input, QWidget *parent)
{
    if (pictureResponder())
        return pictureResponder()(input, parent);
    const QImage square = centredSquare(input);
    QDialog dialog(parent);
    dialog.setWindowTitle(localized(QStringLiteral("Add picture")));
    auto *layout = new QVBoxLayout(&dialog);
    auto *preview = new QLabel(&dialog);
    preview->setPixmap(QPixmap::fromImage(square.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    layout->addWidget(preview);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return {0, QImage()};
    return {1, square};
}

void WTKPictureTaker::setResponder(Responder responder)
{
    pictureResponder() = std::move(responder);
}

// ----- well

WTKIdentityImageView::WTKIdentityImageView(QWidget *parent)
    : WTKImageFrameView(parent)
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
}

void WTKIdentityImageView::setControlSize(int size)
{
    m_controlSize = size;
    delete m_plate;
    delete m_addButton;
    delete m_removeButton;
    const qreal W = width();
    const bool regular = size == 0;
    const QString prefix = regular ? QString() : QStringLiteral("S");
    m_plate = new WTKBorderView(this);
    m_plate->setBorderMode(9);
    m_addButton = new WTKRollOverButton(this);
    m_removeButton = new WTKRollOverButton(this);
    placeBottomLeft(m_plate, regular ? QRectF(W - 46, 5, 41, 21) : QRectF(W - 31, 3, 28, 13));
    placeBottomLeft(m_addButton, regular ? QRectF(W - 42, 8, 16, 16) : QRectF(W - 28, 4, 11, 11));
    placeBottomLeft(m_removeButton, regular ? QRectF(W - 24, 8, 16, 16) : QRectF(W - 16, 4, 11, 11));
    const auto dress = [&](WTKRollOverButton *button, const QString &name, const QString &tip) {
        button->setImage(WTKDetailRows::image(prefix + name + QStringLiteral(".tiff")));
        button->setAlternateImage(WTKDetailRows::image(prefix + name + QStringLiteral("D.tiff")));
        button->setRollOverImage(WTKDetailRows::image(prefix + name + QStringLiteral("H.tiff")));
        button->setToolTip(localized(tip));
    };
    dress(m_addButton, QStringLiteral("AddPic"), QStringLiteral("Add picture"));
    dress(m_removeButton, QStringLiteral("RemovePic"), QStringLiteral("Remove picture"));
    connect(m_addButton, &QAbstractButton::clicked, this,
            [this] { platform::sendSelector(m_addTarget, m_addAction, this); });
    connect(m_removeButton, &QAbstractButton::clicked, this,
            [this] { platform::sendSelector(m_removeTarget, m_removeAction, this); });
    setEditable(true);
    showPlate(false);
}

void WTKIdentityImageView::setEditable(bool editable)
{
    WTKImageFrameView::setEditable(editable);
    // The pointer may already rest on the well when editing starts (a key
    // or a double click began it): no enter event follows, so the plate
    // shows now.
    showPlate(editable && underMouse());
}

void WTKIdentityImageView::showPlate(bool show)
{
    for (QWidget *w : {static_cast<QWidget *>(m_plate), static_cast<QWidget *>(m_addButton),
                       static_cast<QWidget *>(m_removeButton)}) {
        if (w)
            w->setVisible(show);
    }
}

void WTKIdentityImageView::setAddButtonEnabled(bool flag)
{
    if (m_addButton)
        m_addButton->setEnabled(flag);
}

void WTKIdentityImageView::setTargetForAddButton(QObject *target)
{
    if (target)
        m_addTarget = target;
}

void WTKIdentityImageView::setRemoveButtonEnabled(bool flag)
{
    if (m_removeButton)
        m_removeButton->setEnabled(flag);
}

void WTKIdentityImageView::setTargetForRemoveButton(QObject *target)
{
    if (target)
        m_removeTarget = target;
}

void WTKIdentityImageView::enterEvent(QEnterEvent *event)
{
    if (isEditable())
        showPlate(true);
    WTKImageFrameView::enterEvent(event);
}

void WTKIdentityImageView::leaveEvent(QEvent *event)
{
    if (isEditable())
        showPlate(false);
    WTKImageFrameView::leaveEvent(event);
}

void WTKIdentityImageView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isEditable() || m_allowsDoubleActionWhenNotEdited)
        platform::sendSelector(m_target, m_doubleAction);
    event->accept();
}

void WTKIdentityImageView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (isEditable() && (data->hasUrls() || data->hasImage()))
        event->acceptProposedAction();
}

void WTKIdentityImageView::dropEvent(QDropEvent *event)
{
    if (concludeDrop(event->mimeData()))
        event->acceptProposedAction();
}

bool WTKIdentityImageView::concludeDrop(const QMimeData *data)
{
    const QImage picture = wtkImageFromMimeData(data);
    if (picture.isNull())
        return false;
    if (!m_customDragOperation) {
        // Observers read the new picture from the view.
        setImage(picture);
        platform::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(changedNotification), this);
        return true;
    }
    if (!m_delegate || !m_delegate->imageViewState())
        return false;
    const WTKPictureTaker::Result result = WTKPictureTaker::run(picture, window());
    if (m_delegate)
        m_delegate->pictureTakerDidEnd(result.returnCode, result.image);
    return true;
}

void WTKIdentityImageView::paste()
{
    platform::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(changedNotification), this);
}

void WTKIdentityImageView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    WTKImageFrameView::keyPressEvent(event);
}

void WTKIdentityImageView::paintEvent(QPaintEvent *event)
{
    const qreal W = width(), H = height();
    // Only the small well is framed; the mini one is drawn bare.
    const bool small = m_controlSize == 1;
    if (small) {
        QPainter painter(this);
        painter.fillRect(rect(), platform::namedLightGray());
        painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    }
    WTKImageFrameView::paintEvent(event);
    QPainter painter(this);
    if (small) {
        painter.setPen(platform::namedLightGray());
        painter.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
    }
    if (!image().isNull())
        return;
    if (!m_exampleImage.isNull()) {
        const QPointF origin = wtkIdentityExampleOrigin(QSizeF(W, H), m_exampleImage.size(), m_controlSize);
        painter.drawImage(flipped(QRectF(origin, m_exampleImage.size()), H).topLeft(), m_exampleImage);
    }
    if (m_title.isEmpty() || small)
        return;
    QFont font = QApplication::font();
    font.setPixelSize(10);
    painter.setFont(font);
    const QSizeF caption = QFontMetricsF(font).size(0, m_title);
    const QPointF origin = wtkIdentityCaptionOrigin(QSizeF(W, H), caption, m_controlSize);
    painter.setPen(platform::namedGray());
    painter.drawText(QRectF(flipped(QRectF(origin, caption), H)), Qt::AlignCenter, m_title);
}
