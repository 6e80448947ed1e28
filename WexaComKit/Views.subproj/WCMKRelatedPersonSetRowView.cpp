#include "WCMKRelatedPersonSetRowView.h"

#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCMKConstants.h"
#include "WTKSectionEnhancedRowView.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMenu>

namespace {

std::shared_ptr<WCKPerson> personOf(const QString &uniqueId)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    if (!book || uniqueId.isEmpty())
        return {};
    return std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId));
}

} // namespace

WCMKRelatedPersonSetRowView::WCMKRelatedPersonSetRowView(const QRect &frame, QWidget *parent)
    : WCMKComSetRowView(frame, parent)
{
}

WCMKRelatedPersonSetRowView::~WCMKRelatedPersonSetRowView()
{
    unbindValues(bindingName());
}

QString WCMKRelatedPersonSetRowView::titleForValue(const QVariant &value) const
{
    if (const auto person = personOf(value.toString()))
        return person->displayName();
    return WCMKLocalized(QStringLiteral("Unknown Person"));
}

void WCMKRelatedPersonSetRowView::didBuildRows()
{
    auto *section = qobject_cast<WTKSectionEnhancedRowView *>(titleView());
    if (!section)
        return;
    const bool hasPeople = !oldMultivalues().isEmpty();
    if (hasPeople) {
        section->setExpanded(true);
        section->hideAddButton();
    } else {
        section->showAddButton();
    }
}

QMenu *WCMKRelatedPersonSetRowView::menuForValue(int index)
{
    const QVariantList values = oldMultivalues();
    if (index < 0 || index >= values.size())
        return nullptr;
    delete m_menu;
    m_menu = new QMenu(this);
    QAction *show = m_menu->addAction(WCMKLocalized(QStringLiteral("Show Card")));
    const auto person = personOf(values[index].toString());
    // Without a contact the item has nothing to show and stays disabled.
    show->setEnabled(bool(person));
    if (person) {
        const QString uniqueId = values[index].toString();
        connect(show, &QAction::triggered, this, [uniqueId] {
            if (QObject *cards = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController")))
                QMetaObject::invokeMethod(cards, "openInSeparateWindowWithContactId", Q_ARG(QString, uniqueId));
        });
    }
    return m_menu;
}
