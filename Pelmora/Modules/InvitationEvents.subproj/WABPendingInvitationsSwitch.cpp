#include "WABPendingInvitationsSwitch.h"

#include "WABInvitationImages.h"
#include "WABPendingInvitationsList.h"
#include "WABTileView.h"
#include "WTKPopUpButton.h"

#include "platform/objectstore/ContextNotification.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QButtonGroup>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

WABPendingInvitationsSwitch::WABPendingInvitationsSwitch(WABTileView *tiles, WTKPopUpButton *actions,
                                                         WABPendingInvitationsList *list,
                                                         platform::ManagedObjectContext *store,
                                                         const QStringList &tips, QObject *parent)
    : QObject(parent)
    , m_tiles(tiles)
    , m_actions(actions)
    , m_list(list)
{
    Q_ASSERT(tiles && actions && list && store && tips.size() == 2);
    tiles->setSecondView(list);

    // Segments and button share one strip of the bar, which lays its child
    // views out left to right and would otherwise stretch the last segment.
    QWidget *bar = actions->parentWidget();
    auto *strip = new QWidget(bar);
    // The strip keeps the button's height in the bar.
    strip->setGeometry(0, actions->y() - 1, 90, 19);
    actions->setParent(strip);
    auto *group = new QButtonGroup(strip);
    for (int segment = 0; segment < 2; ++segment) {
        auto *button = new QToolButton(strip);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIconSize(QSize(14, 14));
        button->setGeometry(25 * segment, 0, 25, 19);
        button->setToolTip(tips.at(segment));
        group->addButton(button, segment);
        m_segments[segment] = button;
    }
    m_segments[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &WABPendingInvitationsSwitch::show);
    actions->move(60, 1);
    actions->show();
    strip->show();

    // Every save of the store may add, answer or remove an invitation.
    connect(store, &platform::ManagedObjectContext::didSave, this, [this](const platform::ContextNotification &) {
        if (m_reloadScheduled)
            return;
        m_reloadScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_reloadScheduled = false;
            if (m_list)
                m_list->reload();
        });
    });
    connect(list, &WABPendingInvitationsList::contentChanged, this, [this](int count) {
        updateSegmentImages();
        Q_EMIT countChanged(count);
    });
    updateSegmentImages();
}

QToolButton *WABPendingInvitationsSwitch::segment(int segment) const
{
    return segment == 0 || segment == 1 ? m_segments[segment].data() : nullptr;
}

QStringList WABPendingInvitationsSwitch::segmentImageNames() const
{
    if (!m_list)
        return {};
    return {m_shown == 0 ? QStringLiteral("list_on") : QStringLiteral("list_off"), m_list->segmentImageName()};
}

void WABPendingInvitationsSwitch::updateSegmentImages()
{
    const QStringList names = segmentImageNames();
    for (int segment = 0; segment < names.size(); ++segment)
        if (m_segments[segment])
            m_segments[segment]->setIcon(QIcon(QPixmap::fromImage(WABInvitationImages::image(names.at(segment), 28))));
}

void WABPendingInvitationsSwitch::show(int segment)
{
    if (!m_list || !m_tiles || (segment != 0 && segment != 1))
        return;
    m_shown = segment;
    m_list->setShown(segment == 1);
    if (m_segments[segment])
        m_segments[segment]->setChecked(true);
    if (m_actions)
        m_actions->setVisible(segment == 0);
    if (segment == 0)
        m_tiles->showFirstView();
    else
        m_tiles->showSecondView();
    updateSegmentImages();
}
