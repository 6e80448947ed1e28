#include "WABPJDetailsViewController.h"

#include "WABKDetailsView.h"
#include "WABMetalOnOffButton.h"
#include "WCKGlobals.h"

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
    if (WABKDetailsView *details = contactDetailsView()) {
        for (const QString &key : {kWCKRatingProperty, kWCKLabelProperty}) {
            if (QWidget *row = details->rowForKey(key))
                row->hide();
        }
    }
}
