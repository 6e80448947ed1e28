#include "WABKIMSetRowView.h"
#include "WABKStrings.h"

#include "WABKExternalActions.h"
#include "WABKRowArtwork.h"
#include "SkypeService.h"

#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QLineEdit>
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKRolloverLabelButton.h"
#include <QMenu>
#include <QTimer>

using namespace platform;

using WABKDetails::Action;

namespace {


constexpr int kServiceMaxWidth = 70;

const QStringList kServiceTitles{QStringLiteral("AIM"), QStringLiteral("ICQ"), QStringLiteral("MSN"),
                                 QStringLiteral("Yahoo"), QStringLiteral("Jabber"), QStringLiteral("Skype")};

} // namespace

// ---- account list

namespace WABKChat {

QStringList services()
{
    return {QStringLiteral("aim"), QStringLiteral("icq"), QStringLiteral("msn"),
            QStringLiteral("yahoo"), QStringLiteral("jabber"), QStringLiteral("skype")};
}

QString propertyForService(const QString &service)
{
    static const QMap<QString, QString> properties{
        {QStringLiteral("aim"), kABAIMInstantProperty},     {QStringLiteral("icq"), kABICQInstantProperty},
        {QStringLiteral("msn"), kABMSNInstantProperty},     {QStringLiteral("yahoo"), kABYahooInstantProperty},
        {QStringLiteral("jabber"), kABJabberInstantProperty}, {QStringLiteral("skype"), kWCKIMSkypeProperty}};
    return properties.value(service);
}

QList<WABKChatAccount> accountsFromMultiValues(const QMap<QString, platform::ABMultiValue> &lists, bool rearrange)
{
    QList<WABKChatAccount> accounts;
    const QStringList order{QStringLiteral("skype"), QStringLiteral("jabber"), QStringLiteral("yahoo"),
                            QStringLiteral("msn"), QStringLiteral("icq"), QStringLiteral("aim")};
    for (const QString &service : order) {
        platform::ABMutableMultiValue mv = lists.value(service).mutableCopy();
        if (rearrange)
            WCKMultiValue::rearrangeWorkHomeOtherMultiValue(mv);
        for (int i = 0; i < mv.count(); ++i) {
            WABKChatAccount account;
            account.value = mv.valueAtIndex(i).toString();
            account.label = mv.labelAtIndex(i);
            account.property = service;
            account.identifier = mv.identifierAtIndex(i);
            account.primary = !mv.primaryIdentifier().isEmpty() && account.identifier == mv.primaryIdentifier();
            accounts.append(account);
        }
    }
    return accounts;
}

QMap<QString, platform::ABMutableMultiValue> multiValuesFromAccounts(const QList<WABKChatAccount> &accounts)
{
    QMap<QString, platform::ABMutableMultiValue> lists;
    for (const QString &service : services())
        lists.insert(service, platform::ABMutableMultiValue());
    for (const WABKChatAccount &account : accounts) {
        if (!lists.contains(account.property))
            continue;
        platform::ABMutableMultiValue &mv = lists[account.property];
        // The label as the account holds it: one stored without a label
        // keeps none.
        const QString id = WCKMultiValue::appendEntry(mv, account.value, account.label, account.identifier);
        if (account.primary && !id.isEmpty())
            mv.setPrimaryIdentifier(id);
    }
    return lists;
}

} // namespace WABKChat

// ---- entry row

WABKRolloverIMLabelEditableRowView::WABKRolloverIMLabelEditableRowView(const QRect &frame, QWidget *parent)
    : WABKRolloverLabelEditableRowView(frame, parent)
{
    m_service = new WTKDetailsPopUpButton(QRect(frame.width() - 99, 1, 55, 16), this);
    m_service->setObjectName(QStringLiteral("chatServicePopUp"));
    m_service->setFont(WABKRowArtwork::detailsFont());
    const QStringList keys = WABKChat::services();
    for (int i = 0; i < keys.size(); ++i)
        m_service->menu()->addAction(WABKLocalized(kServiceTitles[i]))->setData(keys[i]);
    // A service the group does not know keeps this first item.
    m_service->selectItemAtIndex(0);
    m_service->setReallyEnabled(false);
    m_service->setMaxWidth(kServiceMaxWidth);
    connect(m_service, &WTKDetailsPopUpButton::itemChosen, this, [this](int index) {
        const QAction *item = m_service->menu()->actions().value(index);
        const QVariant key = item ? item->data() : QVariant();
        if (!key.isValid())
            return;
        if (delegate())
            delegate()->updateProperty(key.toString(), this);
        update();
    });
    setEdited(false);
}

void WABKRolloverIMLabelEditableRowView::setService(const QString &service)
{
    const int at = int(WABKChat::services().indexOf(service));
    if (at >= 0)
        m_service->selectItemAtIndex(at);
    setEdited(isEdited());
}

QString WABKRolloverIMLabelEditableRowView::serviceText() const
{
    const int at = qMax(0, m_service->indexOfSelectedItem());
    return QStringLiteral("(%1)").arg(WABKLocalized(kServiceTitles[at]));
}

void WABKRolloverIMLabelEditableRowView::setEdited(bool flag)
{
    // Read mode: the service in parentheses, plain and inert; edit mode: the
    // bare name, bold and enabled.
    const QList<QAction *> items = m_service->menu()->actions();
    for (int i = 0; i < items.size(); ++i) {
        const QString name = WABKLocalized(kServiceTitles[i]);
        items[i]->setText(flag ? name : QStringLiteral("(%1)").arg(name));
    }
    m_service->setFont(flag ? WABKRowArtwork::boldDetailsFont() : WABKRowArtwork::detailsFont());
    m_service->setReallyEnabled(flag);
    // The shown title (and what assistive tools read) follows the new texts.
    m_service->selectItemAtIndex(m_service->indexOfSelectedItem());
    WABKRolloverLabelEditableRowView::setEdited(flag);
    placeService();
    if (flag)
        chainKeyViews(nullptr);
}

QList<QWidget *> WABKRolloverIMLabelEditableRowView::keyViewOrder() const
{
    // From the account name to its service, then on to the add button.
    return {leftEditControl(), valueEditor(), m_service, addButton(), removeButton()};
}

qreal WABKRolloverIMLabelEditableRowView::rightEndWidth() const
{
    // The pop-up shows in both modes; edit mode adds the radio, add and
    // remove buttons right of it.
    const qreal service = m_service ? m_service->width() : 0;
    return service + WABKRolloverLabelEditableRowView::rightEndWidth();
}

void WABKRolloverIMLabelEditableRowView::placeService()
{
    // Its top stays; edit mode leaves 38 points for the buttons at its
    // right, read mode puts it flush with the row's right edge.
    const int x = width() - (isEdited() ? 38 : 0) - m_service->width();
    m_service->move(x, m_service->y());
}

void WABKRolloverIMLabelEditableRowView::layoutControls()
{
    WABKRolloverLabelEditableRowView::layoutControls();
    if (m_service)
        placeService();
}

// ---- group

namespace {

WABKSetRowKind chatKind()
{
    WABKSetRowKind kind;
    kind.binding = QStringLiteral("chat");
    kind.property = QStringLiteral("chat");
    kind.defaultLabels = WABKDetails::chatLabels();
    kind.newLabel = kABWorkLabel;
    kind.placeholder = QStringLiteral("no account");
    kind.addTip = QStringLiteral("Add Account");
    kind.removeTip = QStringLiteral("Remove Account");
    kind.primaryTip = QStringLiteral("Set As Primary Account");
    kind.usesLabelSource = false;
    kind.savesToLabelSource = false;
    return kind;
}

} // namespace

WABKIMSetRowView::WABKIMSetRowView(const QRect &frame, QWidget *parent)
    : WABKSetRowView(chatKind(), frame, parent)
{
}

bool WABKIMSetRowView::observesKey(const QString &key) const
{
    for (const QString &service : WABKChat::services()) {
        const QString property = WABKChat::propertyForService(service);
        if (key == service || key == property || key == WCKPerson::keyForProperty(property))
            return true;
    }
    return false;
}

void WABKIMSetRowView::observedChange()
{
    // Edits not yet written would be lost by a rebuild.
    if (!m_hasBeenEdited)
        refreshView();
}

void WABKIMSetRowView::readBoundValue()
{
    QMap<QString, platform::ABMultiValue> lists;
    if (m_person) {
        for (const QString &service : WABKChat::services()) {
            const auto mv = platform::ABMultiValue::fromVariant(
                m_person->valueForProperty(WABKChat::propertyForService(service)));
            lists.insert(service, mv ? *mv : platform::ABMultiValue());
        }
    }
    m_accounts = WABKChat::accountsFromMultiValues(lists, m_rearrange);
    m_hasBeenEdited = false;
}

void WABKIMSetRowView::writeBack()
{
    if (!m_person)
        return;
    const auto lists = WABKChat::multiValuesFromAccounts(m_accounts);
    m_writing = true;
    for (auto it = lists.begin(); it != lists.end(); ++it)
        m_person->setValueForProperty(it.value().toVariant(), WABKChat::propertyForService(it.key()));
    m_writing = false;
    m_hasBeenEdited = false;
    Q_EMIT multiValueWritten();
}

WABKRolloverIMLabelEditableRowView *WABKIMSetRowView::makeAccountRow(int index)
{
    QStringList used;
    for (const WABKChatAccount &a : m_accounts)
        used.append(a.label);
    m_labels = WABKDetails::offeredLabels(m_kind.defaultLabels, used, {});
    auto *row = new WABKRolloverIMLabelEditableRowView(QRect(0, 0, qMax(width(), 200), 20));
    prepareEntryRow(row, index);
    const WABKChatAccount &account = m_accounts[index];
    row->setLabel(account.label);
    row->setValueText(account.value);
    row->setEditText(account.value);
    row->setPrimary(account.primary);
    row->setService(account.property);
    return row;
}

void WABKIMSetRowView::buildRollOverRows()
{
    removeGeneratedRows();
    QList<WABKRolloverLabelEditableRowView *> rows;
    // The last account of the list is shown first.
    for (int i = m_accounts.size() - 1; i >= 0; --i) {
        WABKRolloverIMLabelEditableRowView *row = makeAccountRow(i);
        rows.append(row);
        m_internalSubviews.append(row);
    }
    placeRowsInOrder(rows);
    for (WABKRolloverLabelEditableRowView *row : rows) {
        if (auto *inspector = qobject_cast<WTKDetailsView *>(parentWidget()))
            row->setMaxWidth(inspector->width());
        row->setEdited(m_edited);
        row->setReadOnly(m_readOnly);
    }
    if (WTKSectionEnhancedRowView *header = sectionRow()) {
        header->setDelegate(this);
        header->setExpanded(!rows.isEmpty());
        if (rows.isEmpty())
            header->showAddButton();
        else
            header->hideAddButton();
    }
    relayout();
}

void WABKIMSetRowView::renumber()
{
    // Screen order is the reverse of the list.
    const QList<WABKRolloverLabelEditableRowView *> rows = entryRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i]->setTag(int(rows.size() - 1 - i));
        rows[i]->updateRowView();
    }
}

void WABKIMSetRowView::setEdited(bool flag)
{
    if (!flag && m_edited && m_hasBeenEdited)
        writeBack();
    if (flag && !m_edited)
        m_hasBeenEdited = false;
    m_edited = flag;
    if (WTKSectionEnhancedRowView *header = sectionRow()) {
        header->titleButton()->setTitle(currentTitle());
        header->setHidden(!flag);
    }
}

bool WABKIMSetRowView::canBeHidden() const
{
    // Outside edit mode the chat header stays hidden, accounts or not.
    return !m_edited;
}

void WABKIMSetRowView::createRowViewFromRowView(QWidget *sender)
{
    if (m_readOnly)
        return;
    auto *entry = qobject_cast<WABKRolloverLabelEditableRowView *>(sender);
    const bool fromEntry = entry && entryRows().contains(entry);
    WABKChatAccount account;
    account.label = kABWorkLabel;
    account.property = QStringLiteral("aim");
    const int index = fromEntry ? entry->tag() : int(m_accounts.size());
    m_accounts.insert(index, account);
    m_hasBeenEdited = true;
    QList<WABKRolloverLabelEditableRowView *> rows = entryRows();
    WABKRolloverIMLabelEditableRowView *row = makeAccountRow(index);
    // Directly below the asking row (one higher in the list shows above it).
    const qsizetype at = fromEntry ? rows.indexOf(entry) + 1 : 0;
    rows.insert(at, row);
    m_internalSubviews.clear();
    for (WABKRolloverLabelEditableRowView *r : rows)
        m_internalSubviews.append(r);
    renumber();
    placeRowsInOrder(rows);
    row->setMaxWidth(sender ? sender->width() : width());
    row->setEdited(true);
    if (WTKSectionEnhancedRowView *header = sectionRow()) {
        header->setExpanded(true);
        header->hideAddButton();
    }
    relayout();
    QPointer<WABKRolloverLabelEditableRowView> focus(row);
    QTimer::singleShot(100, this, [focus] {
        if (focus)
            focus->valueEditor()->setFocus();
    });
    resetDetailsKeyViews();
}

void WABKIMSetRowView::deleteRowViewFromRowView(WABKRolloverLabelEditableRowView *row)
{
    if (m_readOnly || !row || !entryRows().contains(row))
        return;
    m_accounts.removeAt(row->tag());
    m_internalSubviews.removeAll(row);
    retireGeneratedRow(row);
    renumber();
    m_hasBeenEdited = true;
    if (m_accounts.isEmpty())
        if (WTKSectionEnhancedRowView *header = sectionRow())
            header->showAddButton();
    relayout();
    resetDetailsKeyViews();
}

void WABKIMSetRowView::setAsPrimaryRowViewFromRowView(WABKRolloverLabelEditableRowView *row)
{
    if (m_readOnly || !row || row->tag() >= m_accounts.size())
        return;
    // The primary account is chosen per service.
    const QString service = m_accounts[row->tag()].property;
    for (WABKRolloverLabelEditableRowView *other : entryRows()) {
        WABKChatAccount &account = m_accounts[other->tag()];
        if (account.property != service)
            continue;
        account.primary = other == row;
        other->setPrimary(account.primary);
    }
    m_hasBeenEdited = true;
}

void WABKIMSetRowView::updateValue(const QVariant &value, WABKRolloverLabelEditableRowView *row)
{
    if (!row || row->tag() >= m_accounts.size())
        return;
    m_accounts[row->tag()].value = value.toString();
    row->setValueText(value.toString());
    m_hasBeenEdited = true;
}

void WABKIMSetRowView::updateLabel(const QString &label, WABKRolloverLabelEditableRowView *row, bool save)
{
    Q_UNUSED(save);
    if (!row || row->tag() >= m_accounts.size())
        return;
    m_accounts[row->tag()].label = label;
    m_hasBeenEdited = true;
}

void WABKIMSetRowView::updateProperty(const QString &service, WABKRolloverLabelEditableRowView *row)
{
    if (!row || row->tag() >= m_accounts.size() || !WABKChat::services().contains(service))
        return;
    WABKChatAccount &account = m_accounts[row->tag()];
    if (account.property != service) {
        account.property = service;
        // The entry's identifier belonged to its old service's list; a
        // primary account stays primary and, written back, becomes its new
        // service's primary value.
        account.identifier.clear();
    }
    m_hasBeenEdited = true;
}

QList<QPair<QString, Action>> WABKIMSetRowView::menuItems() const
{
    if (m_clickedService == QLatin1String("aim"))
        return {{QStringLiteral("Start Conversation"), Action::ChatText},
                {QStringLiteral("Start Audio Conference"), Action::ChatAudio},
                {QStringLiteral("Start Video Conference"), Action::ChatVideo},
                {QStringLiteral("Mount iDisk's Public Folder"), Action::MountIDisk},
                {QStringLiteral("Large Type"), Action::LargeType},
                {QString(), Action::None},
                {QStringLiteral("Copy Account into Clipboard"), Action::Copy}};
    if (m_clickedService == QLatin1String("skype"))
        return {{QStringLiteral("Start Conversation"), Action::ChatText},
                {QStringLiteral("Start Audio Conference"), Action::ChatAudio},
                {QStringLiteral("Start Video Conference"), Action::ChatVideo},
                {QStringLiteral("Large Type"), Action::LargeType},
                {QString(), Action::None},
                {QStringLiteral("Copy Account into Clipboard"), Action::Copy}};
    return {{QStringLiteral("Start chat"), Action::StartChat},
            {QStringLiteral("Large Type"), Action::LargeType},
            {QString(), Action::None},
            {QStringLiteral("Copy Account into Clipboard"), Action::Copy}};
}

QIcon WABKIMSetRowView::iconForAction(Action action) const
{
    // Only the AIM and Skype menus show pictures, on their three conversations.
    const bool skype = m_clickedService == QLatin1String("skype");
    if (!skype && m_clickedService != QLatin1String("aim"))
        return {};
    switch (action) {
    case Action::ChatText:
        return WABKRowArtwork::chatMenuIcon(WABKRowArtwork::ChatPicture::Text, skype);
    case Action::ChatAudio:
        return WABKRowArtwork::chatMenuIcon(WABKRowArtwork::ChatPicture::Audio, skype);
    case Action::ChatVideo:
        return WABKRowArtwork::chatMenuIcon(WABKRowArtwork::ChatPicture::Video, skype);
    default:
        return {};
    }
}

void WABKIMSetRowView::buildMenu(WABKRolloverLabelEditableRowView *row, const QPoint &globalPos)
{
    if (!row || row->tag() >= m_accounts.size())
        return;
    m_clickedService = m_accounts[row->tag()].property;
    actionMenu(row->tag())->popup(globalPos);
}

void WABKIMSetRowView::launchAction(WABKRolloverLabelEditableRowView *row)
{
    if (!row || row->tag() >= m_accounts.size())
        return;
    const QString service = m_accounts[row->tag()].property;
    m_clickedService = service;
    const QString key = service == QLatin1String("aim")     ? QStringLiteral("AIMActionIndex")
                        : service == QLatin1String("skype") ? QStringLiteral("3_SkypeActionIndex")
                                                            : QStringLiteral("ChatActionIndex");
    const qint64 index = platform::UserDefaults::standardUserDefaults().integerForKey(key);
    runAction(WABKDetails::chatAction(service, index), row->tag());
}

void WABKIMSetRowView::runAction(Action action, int index)
{
    if (index < 0 || index >= m_accounts.size())
        return;
    m_clickedIndex = index;
    const WABKChatAccount &account = m_accounts[index];
    const QString name = account.value;
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(name, "@"));
    const bool skype = account.property == QLatin1String("skype");
    switch (action) {
    case Action::OpenServiceUrl:
    case Action::StartChat:
        WABKExternalActions::openUrl(WABKDetails::chatUrl(account.property, name));
        break;
    case Action::ChatText:
        WABKExternalActions::openUrl(
            QUrl(skype ? QStringLiteral("skype:%1?chat").arg(encoded)
                       : QStringLiteral("aim:goim?screenname=%1").arg(encoded)));
        break;
    case Action::ChatAudio:
        WABKExternalActions::openUrl(QUrl(skype ? QStringLiteral("skype:%1?call").arg(encoded)
                                                : QStringLiteral("aim:goim?screenname=%1").arg(encoded)));
        break;
    case Action::ChatVideo:
        if (skype) {
            // The Skype bridge calls with video (through the Skype address
            // when no client answers); a refused client leaves no service.
            if (SkypeService *service = SkypeService::sharedInstance())
                service->videoChatWith(name);
        } else {
            WABKExternalActions::openUrl(QUrl(QStringLiteral("aim:goim?screenname=%1").arg(encoded)));
        }
        break;
    case Action::LargeType:
        displayLargeType(name);
        break;
    case Action::Copy:
        copyToClipboard(name);
        break;
    default:
        // The iDisk service is gone: its item stays, always disabled.
        break;
    }
}
