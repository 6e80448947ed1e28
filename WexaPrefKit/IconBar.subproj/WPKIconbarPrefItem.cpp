#include "WPKIconbarPrefItem.h"

#include "WTKButtonCellBase.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QIcon>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

WPKIconbarPrefItem::WPKIconbarPrefItem(const QString &identifier, QWidget *parent)
    : QToolButton(parent), m_identifier(identifier), m_toolbarItem(new QAction(this))
{
    m_toolbarItem->setObjectName(identifier);
    setFixedSize(itemWidth, itemHeight);
    setAutoRaise(true);
    // On the Tab path (Space opens the pane), as the window's other
    // controls are; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    // Titles in the system font at 11 points.
    setFont(WTKButtonCellBase::systemFont(11));
}

WPKIconbarPrefItem::~WPKIconbarPrefItem() = default;

void WPKIconbarPrefItem::setImage(const QImage &image)
{
    const QIcon icon(QPixmap::fromImage(image));
    m_toolbarItem->setIcon(icon);
    setIcon(icon);
}

void WPKIconbarPrefItem::setTitle(const QString &title)
{
    m_toolbarItem->setText(title);
    m_toolbarItem->setToolTip(title);
    setText(title);
}

void WPKIconbarPrefItem::setCategoryName(const QString &name)
{
    if (!name.isNull())
        m_categoryString = name;
}

void WPKIconbarPrefItem::setIdentifier(const QString &identifier)
{
    if (!identifier.isNull()) {
        m_identifier = identifier;
        m_toolbarItem->setObjectName(identifier);
    }
}

void WPKIconbarPrefItem::setHelpURL(const QUrl &url)
{
    if (!url.isEmpty())
        m_helpURL = url;
}

QRect WPKIconbarPrefItem::imageRect() const
{
    const QSize image = iconSize();
    return QRect((width() - image.width()) / 2, 1, image.width(), image.height());
}

QRect WPKIconbarPrefItem::titleRect() const
{
    // The line under the image, kept inside the button: a style's margins
    // around a text-under-icon button need more than its fixed height, and
    // cut the title's lower part off.
    const int line = fontMetrics().height();
    const int top = std::min(imageRect().bottom() + 1, height() - line);
    return QRect(0, top, width(), line);
}

void WPKIconbarPrefItem::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style draws the button's panel only; the image and the title go
    // where imageRect() and titleRect() say.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    icon().paint(&painter, imageRect(), Qt::AlignCenter, mode);
    const QRect title = titleRect();
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, title.width()));
    if (hasFocus()) {
        QStyleOptionFocusRect ring;
        ring.initFrom(this);
        ring.rect = rect().adjusted(1, 1, -1, -1);
        ring.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, ring);
    }
}

QMimeData *WPKIconbarPrefItem::dragMimeData() const
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("NSToolbarIndividualItemDragType"), QByteArray());
    data->setData(QStringLiteral("NSToolbarItemIdentiferPboardType"), m_identifier.toUtf8());
    return data;
}

bool WPKIconbarPrefItem::dragIconbar()
{
    setDown(false);
    auto *drag = new QDrag(this);
    drag->setMimeData(dragMimeData());
    drag->setPixmap(grab());
    drag->setHotSpot(QPoint(width() / 2, height() / 2));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    return true;
}

void WPKIconbarPrefItem::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressedAt = event->position().toPoint();
    QToolButton::mousePressEvent(event);
}

void WPKIconbarPrefItem::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressed = false;
        dragIconbar();
        return;
    }
    QToolButton::mouseMoveEvent(event);
}
