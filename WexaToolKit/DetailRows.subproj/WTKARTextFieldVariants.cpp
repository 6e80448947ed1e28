#include "WTKARTextFieldVariants.h"

#include "WTKDetailRowSupport.h"
#include "platform/ui/ResponderChain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include "platform/ui/Painting.h"

WTKARTitleTextField::WTKARTitleTextField(const QRect &frame, QWidget *parent)
    : WTKARTextField(frame, parent)
{
    setFont(WTKDetailRows::boldDetailsFontWithSize(16));
}

WTKARSubTitleTextField::WTKARSubTitleTextField(const QRect &frame, QWidget *parent)
    : WTKARTextField(frame, parent)
{
    setFont(WTKDetailRows::detailsFontWithSize(12));
}

WTKARSectionTextField::WTKARSectionTextField(const QRect &frame, QWidget *parent)
    : WTKARTextField(frame, parent)
{
    QFont font = QApplication::font();
    font.setPixelSize(11);
    setFont(font);
    setEditable(false);
    setSelectable(false);
}

void WTKARSectionTextField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), platform::namedGray());
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRectF(2, 0, width() - 2, height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}

WTKARNoteTextField::WTKARNoteTextField(const QRect &frame, QWidget *parent)
    : WTKARTextField(frame, parent)
{
    setFont(WTKDetailRows::noteFont());
}

bool WTKARNoteTextField::doCommand(Command command)
{
    if (command == Command::InsertNewline) {
        insert(QStringLiteral("\n"));
        return true;
    }
    return false;
}

void WTKARNoteTextField::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (isReadOnly())
        setSelectable(false);
    WTKARTextField::mouseDoubleClickEvent(event);
}

WTKARActionTextField::WTKARActionTextField(const QRect &frame, QWidget *parent)
    : WTKARTextField(frame, parent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
    resetCursorRects();
}

void WTKARActionTextField::setClickAction(const QByteArray &selector)
{
    m_clickAction = selector;
    resetCursorRects();
}

void WTKARActionTextField::resetCursorRects()
{
    // Read-only, the field reads as a link: the pointing hand whether or
    // not a click action is set yet.
    if (isReadOnly() && isEnabled())
        setCursor(Qt::PointingHandCursor);
    else if (isReadOnly())
        setCursor(Qt::ArrowCursor);
    else
        setCursor(Qt::IBeamCursor);
}

void WTKARActionTextField::changeEvent(QEvent *event)
{
    WTKARTextField::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange)
        resetCursorRects();
}

void WTKARActionTextField::mouseReleaseEvent(QMouseEvent *event)
{
    WTKARTextField::mouseReleaseEvent(event);
    if (isReadOnly() && isEnabled() && !m_clickAction.isEmpty() && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint()))
        platform::sendSelector(m_target, m_clickAction, this);
}

void WTKARActionTextField::contextMenuEvent(QContextMenuEvent *event)
{
    if (isEnabled() && !m_rightAction.isEmpty())
        platform::sendSelector(m_target, m_rightAction, this);
    event->accept();
}
