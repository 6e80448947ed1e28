#include "WABPJDetailsViewController.h"

#include "WABKDetailsView.h"
#include "WABMetalOnOffButton.h"
#include "WCKGlobals.h"
#include "WTKDetailsView.h"
#include "WTKRowView.h"

WABPJDetailsViewController::WABPJDetailsViewController(QObject *parent)
    : WABContactDetailsViewController(parent)
{
    if (editButton())
        editButton()->hide();
    if (WABKDetailsView *details = contactDetailsView()) {
        details->setTemplateAttributes(QStringList{
            QStringLiteral("withPrefix"), QStringLiteral("withSuffix"), QStringLiteral("withMiddle"),
            QStringLiteral("withJobTitle"), QStringLiteral("withPhones"), QStringLiteral("withAddresses"),
            QStringLiteral("withEmail"), QStringLiteral("withWebPage")});
        details->setReadOnly(true);
    }
}

void WABPJDetailsViewController::bindDetailsViewToObject(const WCKPersonPtr &contact)
{
    WABContactDetailsViewController::bindDetailsViewToObject(contact);
    WABKDetailsView *details = contactDetailsView();
    if (!details)
        return;
    // Marked rather than hidden: the card's layout shows every row not
    // marked whenever it lays itself out again.
    for (const QString &key : {kWCKRatingProperty, kWCKLabelProperty}) {
        if (auto *row = qobject_cast<WTKRowView *>(details->rowForKey(key)))
            row->setMustBeHidden(true);
    }
    if (WTKDetailsView *rows = details->contactDetailsView())
        rows->adjustSubviews();
}
