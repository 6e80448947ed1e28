#include "WABImportDetailsView.h"

#include "WABKIMSetRowView.h"
#include "WABKIdentityRowView.h"
#include "WABKRolloverLabelEditableRowView.h"
#include "WABKSetRowView.h"
#include "WCKGlobals.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"
#include "WTKRowView.h"
#include "WTKScrollView.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

void colour(QWidget *widget, const QColor &color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

// The chat group's kinds, as its accounts name them.
QString propertyOfChatKind(const QString &kind)
{
    static const QHash<QString, QString> properties{
        {QStringLiteral("aim"), platform::kABAIMInstantProperty},
        {QStringLiteral("icq"), platform::kABICQInstantProperty},
        {QStringLiteral("msn"), platform::kABMSNInstantProperty},
        {QStringLiteral("yahoo"), platform::kABYahooInstantProperty},
        {QStringLiteral("jabber"), platform::kABJabberInstantProperty},
        {QStringLiteral("skype"), kWCKIMSkypeProperty},
    };
    return properties.value(kind.toLower(), kind);
}

// The words on a page's sticker.
QString stickerTitle(const QString &sticker)
{
    const char *text = sticker == QLatin1String("newDetails")      ? "Imported card"
                       : sticker == QLatin1String("updateDetails") ? "Updated card"
                                                                   : "Existing card";
    return platform::localizedString(text, QStringLiteral("NV4Strings"));
}

} // namespace

WABImportDetailsView::WABImportDetailsView(const QString &sticker, const QStringList &hiddenRows, QWidget *parent)
    : WABKDetailsView(QSize(360, 420), parent)
    , m_hiddenRows(hiddenRows)
    , m_sticker(sticker)
{
    scrollView()->setFrameShape(QFrame::StyledPanel);
    loadDetailsView();
    // The pages show every group, whatever the contact template becomes meanwhile.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (WABKIdentityRowView *identity = identityRow())
        platform::NotificationCenter::defaultCenter().removeObserver(identity);
    setTemplateAttributes(QStringList{QStringLiteral("withAll")});
    // The identity row shows every field under no template.
    if (identityRow())
        identityRow()->setTemplateAttributes(std::nullopt);
    m_stickerLabel = new QLabel(stickerTitle(sticker), this);
    m_stickerLabel->setObjectName(QStringLiteral("sticker"));
    m_stickerLabel->setStyleSheet(QStringLiteral("QLabel { background: rgba(255, 230, 120, 220); color: #333;"
                                                 " border-radius: 3px; padding: 1px 4px; font-size: 10px; }"));
    m_stickerLabel->adjustSize();
    m_stickerLabel->move(6, 6);
    m_stickerLabel->raise();
    setReadOnly(true);
}

void WABImportDetailsView::showContact(const WCKPersonPtr &person)
{
    lockDetailsView();
    unbindAllWidgets();
    m_shown = person;
    if (person)
        bindContact(person);
    setEdited(false);
    setReadOnly(true);
    displayRowViewsUsingTemplate();
    for (const QString &key : m_hiddenRows)
        if (auto *row = qobject_cast<WTKRowView *>(rowForKey(key)))
            row->setMustBeHidden(true);
    unlockDetailsView();
    contactDetailsView()->adjustSubviews();
    scrollView()->verticalScrollBar()->setValue(0);
    m_stickerLabel->raise();
}

QList<QWidget *> WABImportDetailsView::entryValueControls(const QString &groupKey) const
{
    QList<QWidget *> out;
    if (WABKSetRowView *group = setRow(groupKey))
        for (WABKRolloverLabelEditableRowView *row : group->entryRows())
            out << row->valueControl();
    return out;
}

QColor WABImportDetailsView::statusColor(int status, bool jabber)
{
    switch (status) {
    case 1:
        return QColor(0, 150, 0);
    case 2:
        return QColor(230, 130, 0);
    default:
        return jabber ? QColor(210, 0, 0) : QColor(20, 20, 20);
    }
}

void WABImportDetailsView::showMergeStatus(const QVariantMap &flags)
{
    using namespace platform;
    if (WABKIdentityRowView *identity = identityRow()) {
        const QList<QPair<QString, WABKDetails::IdentityField>> fields{
            {kABLastNameProperty, WABKDetails::LastName},     {kABFirstNameProperty, WABKDetails::FirstName},
            {kABMiddleNameProperty, WABKDetails::MiddleName}, {kABSuffixProperty, WABKDetails::Suffix},
            {kABTitleProperty, WABKDetails::Prefix},          {kABJobTitleProperty, WABKDetails::JobTitle},
            {kABOrganizationProperty, WABKDetails::Company},  {kABDepartmentProperty, WABKDetails::UnitOne},
            {kWCKUnitTwoProperty, WABKDetails::UnitTwo},      {kWCKUnitThreeProperty, WABKDetails::UnitThree}};
        for (const auto &[property, field] : fields)
            colour(identity->field(field), statusColor(flags.value(property).toInt()));
    }
    for (const QString &property : {kWCKIdceeProperty, kABNicknameProperty, kABMaidenNameProperty, kABNoteProperty})
        colour(view(property), statusColor(flags.value(property).toInt()));
    if (auto *birthday = qobject_cast<WTKRolloverLabelDateRowView *>(view(kABBirthdayProperty)))
        colour(birthday->valueButton(), statusColor(flags.value(kABBirthdayProperty).toInt()));

    for (const QString &property : {kABEmailProperty, kABPhoneProperty, kABAddressProperty, kABURLsProperty,
                                    kABRelatedNamesProperty, kWCKCustomFieldProperty}) {
        WABKSetRowView *group = setRow(property);
        if (!group || !flags.contains(property))
            continue;
        const QVariantMap entries = flags.value(property).toMap();
        const ABMultiValue shown = group->observedMultiValue();
        const QList<WABKRolloverLabelEditableRowView *> rows = group->entryRows();
        for (int i = 0; i < rows.size() && i < shown.count(); ++i)
            colour(rows.at(i)->valueControl(), statusColor(entries.value(shown.identifierAtIndex(i)).toInt()));
    }
    if (auto *chat = qobject_cast<WABKIMSetRowView *>(setRow(QStringLiteral("chat")))) {
        const QList<WABKChatAccount> accounts = chat->accounts();
        const QList<WABKRolloverLabelEditableRowView *> rows = chat->entryRows();
        for (int i = 0; i < rows.size() && i < accounts.size(); ++i) {
            const QString property = propertyOfChatKind(accounts.at(i).property);
            const bool jabber = property == kABJabberInstantProperty;
            const int status = flags.value(property).toMap().value(accounts.at(i).identifier).toInt();
            colour(rows.at(i)->valueControl(), statusColor(status, jabber));
        }
    }
}
