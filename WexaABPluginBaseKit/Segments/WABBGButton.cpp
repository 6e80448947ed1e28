#include "WABBGButton.h"

#include "WABMainSegmentControl.h"
#include "WABSegmentLayout.h"

#include "platform/ui/PasteboardTypes.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

namespace {

std::unique_ptr<WABBGButton> makePiece(const char *piece)
{
    auto button = std::make_unique<WABBGButton>();
    button->resize(WABSegmentLayout::segmentWidth, WABSegmentLayout::segmentHeight);
    button->setBordered(false);
    button->setBezelStyle(WABMetalButton::BezelStyle::ShadowlessSquare);
    button->setButtonType(WABMetalButton::ButtonType::Toggle);
    // Drawn when first shown: a piece shows one state at a time.
    using WABMetalButtonLook::Slot;
    const std::pair<Slot, const char *> states[] = {{Slot::Normal, "normal"},        {Slot::Highlighted, "on"},
                                                    {Slot::Pressed, "press"},        {Slot::Down, "on_press"},
                                                    {Slot::Disabled, "normal_inactive"}, {Slot::DisabledOn, "on_inactive"}};
    for (const auto &[slot, state] : states)
        button->setSlotArtwork(slot, QStringLiteral("rb_%1_%2.png").arg(QLatin1String(piece), QLatin1String(state)));
    return button;
}

// The operation a hovering drag shows: the one proposed when the delegate
// allows it, else the delegate's own (link before copy before move).
Qt::DropAction shownAction(Qt::DropAction proposed, Qt::DropActions answer)
{
    if (answer & proposed)
        return proposed;
    for (Qt::DropAction action : {Qt::LinkAction, Qt::CopyAction, Qt::MoveAction})
        if (answer & action)
            return action;
    return proposed;
}

} // namespace

WABBGButton::WABBGButton(QWidget *parent) : WABMetalToggleButton(parent) {}
WABBGButton::~WABBGButton() = default;

std::unique_ptr<WABBGButton> WABBGButton::moduleLeftButton() { return makePiece("left"); }
std::unique_ptr<WABBGButton> WABBGButton::moduleCenterButton() { return makePiece("middle"); }

std::unique_ptr<WABBGButton> WABBGButton::moduleRightButton()
{
    auto button = makePiece("right");
    button->setRightButton(true);
    return button;
}

void WABBGButton::registerForDraggedTypes(const QStringList &types)
{
    m_draggedTypes = types;
    setAcceptDrops(!types.isEmpty());
}

void WABBGButton::changeDragged()
{
    setDragged(!isDragged());
    repaint();
}

WABMainSegmentControl *WABBGButton::control() const { return qobject_cast<WABMainSegmentControl *>(parentWidget()); }

void WABBGButton::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    // The types are pasteboard type names; the records' lists write them
    // under their MIME formats.
    const bool matches = data && std::any_of(m_draggedTypes.cbegin(), m_draggedTypes.cend(), [data](const QString &type) {
        return platform::offersPasteboardType(data, type);
    });
    WABMainSegmentControl *owner = control();
    if (!matches || !owner || !owner->delegate()) {
        event->ignore();
        return;
    }
    const Qt::DropActions answer =
        owner->delegate()->mainSegmentControlMouseEnteredAtIndex(owner, owner->indexOfSegment(this), data);
    m_dragRefused = answer == Qt::IgnoreAction;
    m_dragAnswer = answer;
    if (!m_dragRefused)
        setDragged(true);
    // The entry is taken either way so that the exit reaches the delegate
    // (Qt reports leaving only to a widget that took the entry); a refused
    // drag shows no operation while it hovers. The segment takes no drop.
    event->setDropAction(m_dragRefused ? Qt::IgnoreAction : shownAction(event->proposedAction(), answer));
    event->accept();
}

void WABBGButton::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_dragRefused) {
        event->ignore();
        return;
    }
    // Every move shows the operation again, or Qt falls back to its own.
    event->setDropAction(shownAction(event->proposedAction(), m_dragAnswer));
    event->accept();
}

void WABBGButton::dragLeaveEvent(QDragLeaveEvent *event)
{
    WABMainSegmentControl *owner = control();
    if (!owner || !owner->delegate())
        return;
    owner->delegate()->mainSegmentControlMouseExitedAtIndex(owner, owner->indexOfSegment(this));
    setDragged(false);
    event->accept();
}

void WABBGButton::dropEvent(QDropEvent *event)
{
    // Only hovering is reported; a drop here ends like an exit.
    event->ignore();
    QDragLeaveEvent leave;
    dragLeaveEvent(&leave);
}

void WABBGButton::paintEvent(QPaintEvent *event)
{
    WABMetalToggleButton::paintEvent(event);
    const auto separator = WABSegmentLayout::separatorRect(size(), m_rightButtonFlag, isChecked());
    if (!separator)
        return;
    QPainter painter(this);
    painter.fillRect(*separator, WABSegmentLayout::separatorColor(windowLooksActive()));
}
