#include "WTKDetailsPopUpButton.h"

#include "platform/ui/PaletteColors.h"

#include "WFKBezierPathAdditions.h"
#include "WFKImageAdditions.h"
#include "WTKDetailRowSupport.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPixmap>
#include <QPainter>
#include <QtMath>
#include "platform/ui/Painting.h"

using namespace WTKDetailRows;
using WFKBezierPathAdditions::bezierPathWithRoundCorneredRect;

qreal wtkDetailsPopUpContentWidth(qreal titleWidth, bool hasTitle, qreal imageWidth, qreal boundsWidth,
                                  bool reallyEnabled)
{
    qreal width = hasTitle ? titleWidth : 16;
    if (imageWidth > 0)
        width += imageWidth + 4;
    return qMin(width, boundsWidth - 4 - (reallyEnabled ? 10 : 0));
}

qreal wtkDetailsPopUpFittedWidth(qreal titleWidth, qreal imageWidth, qreal maxWidth, bool reallyEnabled)
{
    const qreal e = reallyEnabled ? 10 : 0;
    qreal w = titleWidth + (imageWidth > 0 ? imageWidth + 4 : 0);
    if (w > maxWidth - 14 || w < (imageWidth > 0 ? 24 : 12))
        w = maxWidth - 4 - e;
    return w + 4 + e;
}

namespace {

// An embossed pop-up's content: its title and left margin, and its image.
qreal embossedContentWidth(qreal titleWidth, qreal imageWidth)
{
    return titleWidth + 8 + (imageWidth > 0 ? imageWidth + 4 : 0);
}

} // namespace

WTKEmbossedPopUpLayout wtkEmbossedPopUpLayout(qreal titleWidth, qreal imageWidth, qreal width, bool reallyEnabled)
{
    WTKEmbossedPopUpLayout layout;
    layout.currentWidth = qMin(embossedContentWidth(titleWidth, imageWidth), width - 8 - (reallyEnabled ? 10 : 0));
    layout.titleLeft = imageWidth > 0 ? imageWidth + 12 : 8;
    layout.titleRoom = qMax<qreal>(0, layout.currentWidth - imageWidth);
    layout.arrowsLeft = layout.currentWidth + 3;
    return layout;
}

qreal wtkEmbossedPopUpFittedWidth(qreal titleWidth, qreal imageWidth, qreal maxWidth, bool reallyEnabled)
{
    const qreal content = embossedContentWidth(titleWidth, imageWidth);
    // The content keeps its whole width inside the width less 8 and the
    // arrows' 10; the background spans the content and 14.
    const qreal width = content + qMax<qreal>(8 + (reallyEnabled ? 10 : 0), 14);
    // Rounded up: a width rounded down would cut the title by a fraction.
    return width > maxWidth ? maxWidth : qCeil(width);
}

WTKDetailsPopUpButton::WTKDetailsPopUpButton(const QRect &frame, QWidget *parent)
    : QAbstractButton(parent)
    , m_menu(new QMenu(this))
    , m_maxWidth(frame.width())
{
    setGeometry(frame);
    setFont(detailsFont());
    setFocusPolicy(Qt::StrongFocus);
    connect(m_menu, &QMenu::triggered, this, [this](QAction *action) {
        const int index = int(m_menu->actions().indexOf(action));
        if (!m_pullsDown)
            selectItemAtIndex(index);
        // The focus highlight shows after a choice.
        if (m_focusAfterChoice)
            setFocus(Qt::OtherFocusReason);
        Q_EMIT itemChosen(index);
    });
}

QAction *WTKDetailsPopUpButton::selectedItem() const
{
    const QList<QAction *> items = m_menu->actions();
    return m_selected >= 0 && m_selected < items.size() ? items[m_selected] : nullptr;
}

void WTKDetailsPopUpButton::selectItemAtIndex(int index)
{
    m_selected = index;
    // The title drawn is also what assistive tools read.
    setAccessibleName(shownTitle());
    update();
}

void WTKDetailsPopUpButton::setReallyEnabled(bool flag)
{
    m_reallyEnabled = flag;
    QAbstractButton::setEnabled(flag);
    update();
}

void WTKDetailsPopUpButton::setEnabled(bool flag)
{
    if (flag == m_reallyEnabled)
        QAbstractButton::setEnabled(flag);
}

QString WTKDetailsPopUpButton::shownTitle() const
{
    if (QAction *item = selectedItem())
        return item->text();
    // A pull-down shows its own title; a pop-up with no item selected shows
    // the title it was given (none unless one was).
    return text();
}

namespace {

// The picture of an item's represented object: the object itself when it is
// one, else what an object answers for "image".
QImage representedImage(const QVariant &represented)
{
    if (represented.typeId() == QMetaType::QImage)
        return represented.value<QImage>();
    if (represented.typeId() == QMetaType::QPixmap)
        return represented.value<QPixmap>().toImage();
    if (!represented.canConvert<QObject *>() || !represented.value<QObject *>())
        return {};
    const QVariant answer = platform::valueForKey(represented, QStringLiteral("image"));
    if (answer.typeId() == QMetaType::QPixmap)
        return answer.value<QPixmap>().toImage();
    return answer.value<QImage>();
}

} // namespace

QImage WTKDetailsPopUpButton::shownImage(bool forDrawing) const
{
    QAction *item = selectedItem();
    if (item && !item->icon().isNull())
        return item->icon().pixmap(item->icon().availableSizes().value(0, QSize(16, 16))).toImage();
    const QVariant represented = item ? item->data() : QVariant();
    QImage image = representedImage(represented);
    // Sizing reads only the item's own image and its represented image; the
    // drawing also falls back on a dictionary's image and a pull-down's own.
    if (!forDrawing)
        return image;
    if (image.isNull() && represented.typeId() == QMetaType::QVariantMap)
        image = represented.toMap().value(QStringLiteral("image")).value<QImage>();
    if (image.isNull() && m_pullsDown)
        image = m_buttonImage;
    if (image.height() > 16)
        image = WFKImageAdditions::resizeImageWithSize(image, QSizeF(16, 16), 0);
    return image;
}

qreal WTKDetailsPopUpButton::currentWidth() const
{
    const QString title = shownTitle();
    const qreal titleWidth = QFontMetricsF(font()).horizontalAdvance(title);
    return wtkDetailsPopUpContentWidth(titleWidth, !title.isEmpty(), shownImage(true).width(), width(),
                                       m_reallyEnabled);
}

QRectF WTKDetailsPopUpButton::clickZone() const
{
    // The visible content: its title (and image) and the 10 points after it,
    // stretched to take in the whole arrow drawn there; a click beside them
    // belongs to the row (a double click there starts editing).
    const qreal current = currentWidth();
    const qreal left = m_rightAlignment ? width() - 4 - reservedArrow() - current : 0;
    qreal reach = current + 10;
    if (m_reallyEnabled) {
        const QImage arrow = WTKDetailRows::image(m_pullsDown ? QStringLiteral("pulldownArrow.tiff")
                                                             : QStringLiteral("popUpArrows.tiff"));
        reach = qMax(reach, current + 6 + arrow.width());
    }
    return QRectF(left, 0, reach, height());
}

void WTKDetailsPopUpButton::sizeToFit()
{
    const QFontMetricsF metrics(font());
    const QImage image = shownImage(false);
    const qreal w = wtkDetailsPopUpFittedWidth(metrics.horizontalAdvance(shownTitle()), image.isNull() ? 0 : image.width(),
                                               m_maxWidth, m_reallyEnabled);
    // Rounded up: a width rounded down leaves the title a fraction of a
    // point short of its room, and it is drawn shortened.
    resize(qCeil(w), height());
}

void WTKDetailsPopUpButton::openMenu()
{
    QFont menuFont = m_menu->font();
    menuFont.setPixelSize(11);
    m_menu->setFont(menuFont);
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void WTKDetailsPopUpButton::mousePressEvent(QMouseEvent *event)
{
    const QRectF zone = clickZone();
    const qreal x = event->position().x();
    if (x < zone.left() || x > zone.right()) {
        // Beside the content: the row sees the click.
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (isEnabled())
        openMenu();
    event->accept();
}

void WTKDetailsPopUpButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void WTKDetailsPopUpButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

void WTKDetailsPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal H = height(), e = reservedArrow();
    const QString title = shownTitle();
    const QImage image = shownImage(true);
    const qreal current = currentWidth();
    const qreal x0 = m_rightAlignment ? width() - 4 - e - current : 0;
    // The debug default shows the content's room at all times.
    static const bool debug = platform::UserDefaults::standardUserDefaults().boolForKey(
        QStringLiteral("WTKDetailsPopUpButtonDebugEnabled"));
    if (debug)
        painter.fillPath(bezierPathWithRoundCorneredRect(QRectF(x0, 0, current + 4 + e, H), 8), QColor::fromRgbF(0.8, 0.8, 0.8));
    else if (m_reallyEnabled && hasFocus() && !m_cellEmbeddedMode)
        painter.fillPath(bezierPathWithRoundCorneredRect(QRectF(x0, 0, current + 14, H), 8), QColor::fromRgbF(0.8, 0.8, 0.8));
    painter.setFont(font());
    const QColor color = m_foreground.isValid() ? m_foreground : platform::textFor(QColor(Qt::black), palette());
    QRectF textRect(x0 + 4, m_verticalTextOffset + 1, current, H);
    if (!image.isNull()) {
        painter.drawImage(QPointF(x0 + 4, (H - image.height()) / 2.0), image);
        textRect = QRectF(x0 + 8 + image.width(), m_verticalTextOffset + 1, current - image.width() - 4, H);
    }
    if (m_cellEmbeddedMode) {
        painter.setPen(QColor::fromRgbF(0.9, 0.9, 0.9));
        painter.drawText(textRect.translated(0, 1), Qt::AlignLeft | Qt::AlignTop,
                         QFontMetricsF(font()).elidedText(title, Qt::ElideRight, textRect.width()));
    }
    painter.setPen(color);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop,
                     QFontMetricsF(font()).elidedText(title, Qt::ElideRight, qMax<qreal>(0, textRect.width())));
    if (m_reallyEnabled) {
        // The pull-down arrow is centred exactly, the pop-up arrows on a
        // whole point.
        const QImage arrow = WTKDetailRows::image(m_pullsDown ? QStringLiteral("pulldownArrow.tiff")
                                                             : QStringLiteral("popUpArrows.tiff"));
        const qreal top = (H - arrow.height()) / 2;
        painter.drawImage(QPointF(x0 + 6 + current, m_pullsDown ? top : std::floor(top)), arrow);
    }
}

// ----- embossed

WTKEmbossedPopUpButton::WTKEmbossedPopUpButton(const QRect &frame, QWidget *parent)
    : WTKDetailsPopUpButton(frame, parent)
{
    QFont system = QApplication::font();
    system.setPixelSize(11);
    setFont(system);
    // It draws no focus highlight, so a choice leaves the focus where it is.
    m_focusAfterChoice = false;
}

WTKEmbossedPopUpLayout WTKEmbossedPopUpButton::layout() const
{
    const QImage image = shownImage(false);
    return wtkEmbossedPopUpLayout(QFontMetricsF(font()).horizontalAdvance(shownTitle()), image.isNull() ? 0 : image.width(),
                                  width(), m_reallyEnabled);
}

void WTKEmbossedPopUpButton::sizeToFit()
{
    const QImage image = shownImage(false);
    const qreal w = wtkEmbossedPopUpFittedWidth(QFontMetricsF(font()).horizontalAdvance(shownTitle()),
                                                image.isNull() ? 0 : image.width(), m_maxWidth, m_reallyEnabled);
    resize(qRound(w), height());
}

void WTKEmbossedPopUpButton::mousePressEvent(QMouseEvent *event)
{
    if (event->position().x() >= layout().currentWidth + 10) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (isEnabled())
        openMenu();
    event->accept();
}

void WTKEmbossedPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal H = height();
    const WTKEmbossedPopUpLayout at = layout();
    const qreal current = at.currentWidth;
    const QImage left = WTKDetailRows::image(QStringLiteral("EmbossedLeft.tiff"));
    const QImage right = WTKDetailRows::image(QStringLiteral("EmbossedRight.tiff"));
    const QImage center = WTKDetailRows::image(QStringLiteral("EmbossedCenter.tiff"));
    painter.drawImage(QRectF(0, 0, left.width(), H), left);
    painter.drawImage(QRectF(current + 14 - right.width(), 0, right.width(), H), right);
    painter.drawImage(QRectF(left.width(), 0, current + 14 - left.width() - right.width(), H), center);
    const QImage image = shownImage(false);
    const QFontMetricsF metrics(font());
    const qreal textY = std::floor((H - metrics.height()) / 2) + 1;
    if (!image.isNull())
        painter.drawImage(QPointF(8, std::floor((H - image.height()) / 2)), image);
    painter.setFont(font());
    const QString title = metrics.elidedText(shownTitle(), Qt::ElideRight, at.titleRoom);
    const QRectF titleRect(at.titleLeft, textY, at.titleRoom, H);
    painter.setPen(QColor::fromRgbF(0.9, 0.9, 0.9));
    painter.drawText(titleRect.translated(0, 1), Qt::AlignLeft | Qt::AlignTop, title);
    painter.setPen(QColor::fromRgbF(0.2, 0.2, 0.2));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignTop, title);
    if (m_reallyEnabled) {
        const QImage arrows = WTKDetailRows::image(QStringLiteral("popUpArrows.tiff"));
        // Lower-left corner at (current + 3, H - floor((H - arrows height) / 2) + 1).
        painter.drawImage(QPointF(at.arrowsLeft, H - std::floor((H - arrows.height()) / 2) + 1 - arrows.height()), arrows);
    }
}

// ----- file chooser seam

namespace {

WTKFileChooser::Responder &fileResponder()
{
    static WTKFileChooser::Responder responder;
    return responder;
}

} // namespace

QString WTKFileChooser::chooseFile(QWidget *parent)
{
    if (fileResponder())
        return fileResponder()(parent);
    return QFileDialog::getOpenFileName(parent);
}

void WTKFileChooser::setResponder(Responder responder)
{
    fileResponder() = std::move(responder);
}

// ----- file button

WTKDetailsFileButton::WTKDetailsFileButton(const QRect &frame, QWidget *parent)
    : QAbstractButton(parent)
    , m_maxWidth(frame.width())
{
    setGeometry(frame);
    setFont(detailsFont());
    setFocusPolicy(Qt::StrongFocus);
    QAbstractButton::setEnabled(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        QFont menuFont = selectMenu()->font();
        menuFont.setPixelSize(11);
        selectMenu()->setFont(menuFont);
        // A context menu for the click: it opens where the mouse was pressed.
        selectMenu()->popup(m_pressedAt.value_or(mapToGlobal(QPoint(0, height()))));
    });
}

void WTKDetailsFileButton::setReallyEnabled(bool flag)
{
    m_reallyEnabled = flag;
    QAbstractButton::setEnabled(flag);
}

void WTKDetailsFileButton::setEnabled(bool flag)
{
    if (flag == m_reallyEnabled)
        QAbstractButton::setEnabled(flag);
}

QMenu *WTKDetailsFileButton::selectMenu()
{
    if (!m_selectMenu) {
        m_selectMenu = new QMenu(this);
        m_selectMenu->addAction(localized(QStringLiteral("Select File...")), this, [this] { openPanel(); });
    }
    return m_selectMenu;
}

bool WTKDetailsFileButton::openPanel()
{
    const QString path = WTKFileChooser::chooseFile(this);
    if (path.isEmpty())
        return false;
    if (m_delegate && WTKDetailRows::answers(m_delegate, platform::slotNameForSelector(m_selector).constData())) {
        QMetaObject::invokeMethod(m_delegate, platform::slotNameForSelector(m_selector).constData(),
                                  Qt::DirectConnection, Q_ARG(QString, path));
    }
    setText(QFileInfo(path).fileName());
    setToolTip(path);
    update();
    return true;
}

void WTKDetailsFileButton::sizeToFit()
{
    const qreal e = isEnabled() ? 10 : 0;
    // Without a file the button shows, and fits, "No File".
    const QString shown = text().isEmpty() ? localized(QStringLiteral("No File")) : text();
    qreal w = QFontMetricsF(font()).horizontalAdvance(shown) + 4 + (m_image.isNull() ? 0 : m_image.width() + 2);
    if (w > m_maxWidth - 16)
        w = m_maxWidth - 6 - e;
    resize(qRound(w + 6 + e), height());
}

qreal WTKDetailsFileButton::currentWidth() const
{
    const QString shown = text().isEmpty() ? localized(QStringLiteral("No File")) : text();
    const qreal e = isEnabled() ? 10 : 0;
    qreal w = QFontMetricsF(font()).horizontalAdvance(shown) + 4 + (m_image.isNull() ? 0 : m_image.width() + 2);
    return qMin(w, width() - 6 - e);
}

qreal WTKDetailsFileButton::clickReach() const
{
    // The name and the 10 points after it, stretched over the whole arrow.
    const qreal current = currentWidth();
    if (!isEnabled())
        return current + 10;
    return qMax(current + 10, current + 8 + WTKDetailRows::image(QStringLiteral("pulldownArrow.tiff")).width());
}

void WTKDetailsFileButton::mousePressEvent(QMouseEvent *event)
{
    if (event->position().x() >= clickReach()) {
        // Beside the name: the row sees the click.
        event->ignore();
        return;
    }
    m_pressedAt = event->globalPosition().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void WTKDetailsFileButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal H = height();
    const bool empty = text().isEmpty();
    const QString shown = empty ? localized(QStringLiteral("No File")) : text();
    const qreal current = currentWidth();
    if (isEnabled() && (hasFocus() || isDown() || isChecked()))
        painter.fillPath(bezierPathWithRoundCorneredRect(QRectF(0, 0, current + 16, H), std::floor(H / 2)),
                         QColor(211, 211, 211));
    QRectF textRect(4, 1, current, H);
    if (!m_image.isNull()) {
        // A point lower in a row taller than 16.
        painter.drawImage(QPointF(4, (H - m_image.height()) / 2.0 + (H > 16 ? 1 : 0)), m_image);
        textRect = QRectF(m_image.width() + 8, 1, current - m_image.width(), H);
    }
    painter.setFont(font());
    painter.setPen(empty ? platform::namedGray() : platform::textFor(QColor(Qt::black), palette()));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop,
                     QFontMetricsF(font()).elidedText(shown, Qt::ElideRight, qMax<qreal>(0, textRect.width())));
    if (isEnabled()) {
        const QImage arrow = WTKDetailRows::image(QStringLiteral("pulldownArrow.tiff"));
        painter.drawImage(QPointF(current + 8, (H - arrow.height()) / 2.0), arrow);
    }
}
