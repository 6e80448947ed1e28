#include "WABReminderMenus.h"

#include "WABFilterRowArtwork.h"
#include "WBRKAttendee.h"
#include "WCLKCardImages.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace WABReminderMenus {

namespace {

QMenu *menuWithHeading(const QString &heading)
{
    auto *menu = new QMenu;
    menu->addSeparator();
    menu->addAction(heading)->setEnabled(false);
    menu->addSeparator();
    return menu;
}

} // namespace

ContactLookup addressBookLookup()
{
    return [](const QString &uniqueId) -> std::optional<Contact> {
        WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
        const auto person = book ? std::dynamic_pointer_cast<WCKPerson>(book->recordForUniqueId(uniqueId)) : nullptr;
        if (!person)
            return std::nullopt;
        const WCKPersonPtr me = book->me();
        const bool isMe = me && me->uniqueId() == person->uniqueId();
        return Contact{person->displayName(), isMe, !isMe && person->isCompany()};
    };
}

bool isLink(const QString &attachment)
{
    return attachment.contains(QLatin1String("://")) || attachment.startsWith(QLatin1String("message:"));
}

QMenu *filesMenu(const QStringList &attachments, const QString &heading,
                 const std::function<void(const QString &attachment)> &open)
{
    if (attachments.isEmpty())
        return nullptr;
    QMenu *menu = menuWithHeading(heading);
    QFileIconProvider icons;
    for (const QString &attachment : attachments) {
        const bool link = isLink(attachment);
        QAction *item = menu->addAction(link ? attachment : attachment.section(QLatin1Char('/'), -1));
        item->setIcon(link ? linkIcon() : icons.icon(QFileInfo(attachment)));
        item->setData(attachment);
        if (open)
            QObject::connect(item, &QAction::triggered, menu, [open, attachment] { open(attachment); });
    }
    return menu;
}

QMenu *contactsMenu(const QList<WBRKAttendee *> &attendees, const ContactLookup &lookup, const QString &heading,
                    const QString &unknownPerson, const std::function<void(const QString &uniqueId)> &open)
{
    if (attendees.isEmpty())
        return nullptr;
    QMenu *menu = menuWithHeading(heading);
    for (WBRKAttendee *attendee : attendees) {
        const QString uniqueId = attendee->uniqueId();
        const std::optional<Contact> contact = uniqueId.isEmpty() || !lookup ? std::nullopt : lookup(uniqueId);
        if (contact) {
            QAction *item = menu->addAction(contact->displayName);
            item->setIcon(personIcon(contact->isMe, contact->isCompany));
            item->setData(uniqueId);
            if (open)
                QObject::connect(item, &QAction::triggered, menu, [open, uniqueId] { open(uniqueId); });
        } else {
            const QString title = !attendee->cn().isEmpty()  ? attendee->cn()
                : !attendee->email().isEmpty()               ? attendee->email()
                                                             : unknownPerson;
            menu->addAction(title)->setIcon(unknownPersonIcon());
        }
    }
    return menu;
}

QIcon personIcon(bool me, bool company)
{
    // Persons, companies and the user's own card as the program's lists show them.
    const QString name = me ? QStringLiteral("Me16") : company ? QStringLiteral("Company16") : QStringLiteral("Person16");
    return QIcon(QPixmap::fromImage(WABFilterRowArtwork::image(name)));
}

QIcon linkIcon()
{
    return QIcon(QPixmap::fromImage(WCLKCardImages::image(QStringLiteral("url"))));
}

QIcon unknownPersonIcon()
{
    return QIcon(QPixmap::fromImage(WCLKCardImages::image(QStringLiteral("unknownPerson"))));
}

} // namespace WABReminderMenus
