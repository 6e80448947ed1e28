#include "WABComDetailsBinding.h"

#include "WTKDateRowBinding.h"

#include "WCMKComOwnerDetailsView.h"
#include "WCMKComSetRowView.h"
#include "WCMKConstants.h"
#include "WCMKContactSource.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreChat.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreEmailPerson.h"
#include "WCMKCoreFax.h"
#include "WCMKCoreRecord.h"
#include "WCMKCoreSms.h"
#include "WCMKDetailsLayout.h"
#include "WCMKDetailsView.h"

#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKDurationValueTransformers.h"
#include "WTKLabelDateRowView.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRowView.h"
#include "WTKScrollView.h"

#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/ui/Binder.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>

namespace WABComDetailsBinding {

namespace {

enum class Control { Text, ReadOnlyText, PopUp, FixedPopUp, Date, Duration, Check, Sender, LogFile, Set };

struct Row
{
    QString key;
    QString recordKey;
    Control control;
    // What a text row shows while the record has no value: a text of
    // "WCMKStrings" (or "ComStrings" where the table names it).
    const char *placeholder = nullptr;
    const char *placeholderTable = "WCMKStrings";
};

const QList<Row> &commonRows()
{
    static const QList<Row> rows{
        {kWCMKSubjectProperty, QStringLiteral("subject"), Control::Text, "No Subject"},
        {kWCMKCommentProperty, QStringLiteral("comment"), Control::Text, "Comments", "ComStrings"},
        {kWCMKDirectionProperty, QStringLiteral("direction"), Control::FixedPopUp},
        {QStringLiteral("projects"), QStringLiteral("stepdescription"), Control::ReadOnlyText},
        {kWCMKModificationDateProperty, QStringLiteral("modificationDate"), Control::ReadOnlyText, "no date", "ComStrings"},
        {kWCMKDateProperty, QStringLiteral("date"), Control::Date},
        {kWCMKRelatedPeopleProperty, QStringLiteral("relatedPeopleUniqueIds"), Control::Set},
    };
    return rows;
}

QList<Row> kindRows(Kind kind)
{
    switch (kind) {
    case Kind::Email:
        return {{kWCMKEmailSenderProperty, QStringLiteral("sender"), Control::Sender}};
    case Kind::Call:
        return {{kWCMKCallDurationProperty, QStringLiteral("duration"), Control::Duration},
                {kWCMKCallPhoneNumberProperty, QStringLiteral("phoneNumber"), Control::Text, "CALL-PHONE-NUMBER"},
                {kWCMKCallDeviceNameProperty, QStringLiteral("deviceName"), Control::Text, "No Name"},
                {kWCMKCallModeProperty, QStringLiteral("mode"), Control::PopUp},
                {kWCMKCallDeviceTypeProperty, QStringLiteral("deviceType"), Control::PopUp}};
    case Kind::Fax:
        return {{kWCMKFaxPhoneNumberProperty, QStringLiteral("phoneNumber"), Control::Text},
                {kWCMKFaxDeviceTypeProperty, QStringLiteral("type"), Control::PopUp},
                {kWCMKDocumentFilePathesProperty, QStringLiteral("files"), Control::Set}};
    case Kind::Chat:
        return {{kWCMKChatDurationProperty, QStringLiteral("duration"), Control::Duration},
                {kWCMKChatLogFilePathProperty, QStringLiteral("logFile"), Control::LogFile},
                {kWCMKChatTypeProperty, QStringLiteral("type"), Control::PopUp}};
    case Kind::Document:
        return {{kWCMKDocumentTitleProperty, QStringLiteral("title"), Control::Text},
                {kWCMKDocumentRevisionProperty, QStringLiteral("revision"), Control::Text},
                {kWCMKDocumentRegisteredProperty, QStringLiteral("registered"), Control::Check},
                {kWCMKDocumentPrivacyProperty, QStringLiteral("privacy"), Control::PopUp},
                {kWCMKDocumentSendingDateProperty, QStringLiteral("sendingDate"), Control::Date},
                {kWCMKDocumentReceptionDateProperty, QStringLiteral("receptionDate"), Control::Date},
                {kWCMKDocumentFilePathesProperty, QStringLiteral("files"), Control::Set}};
    case Kind::Sms:
        return {{kWCMKSmsPhoneNumberProperty, QStringLiteral("phoneNumber"), Control::Text, "SMS-PHONE-NUMBER"},
                {kWCMKSmsContentProperty, QStringLiteral("content"), Control::Text, "No SMS Content"},
                {kWCMKSmsTypeProperty, QStringLiteral("type"), Control::PopUp},
                {kWCMKSmsDeviceTypeProperty, QStringLiteral("deviceType"), Control::PopUp}};
    case Kind::Other:
        break;
    }
    return {};
}

const QList<Kind> kKinds{Kind::Email, Kind::Call, Kind::Fax, Kind::Chat, Kind::Document, Kind::Sms};

// The row of a dictionary entry: the entry itself (date, duration and set
// rows) or the row that holds the control.
WTKRowView *rowOf(QWidget *view)
{
    for (QWidget *w = view; w; w = w->parentWidget()) {
        if (auto *row = qobject_cast<WTKRowView *>(w))
            return row;
    }
    return nullptr;
}

// Owns the hand-made connections of one binding; deleting it ends them.
const char *const kConnectionsName = "WABComDetailsBindingConnections";

QObject *connections(WCMKDetailsView *view, bool create)
{
    auto *holder = view->findChild<QObject *>(QLatin1String(kConnectionsName), Qt::FindDirectChildrenOnly);
    if (!holder && create) {
        holder = new QObject(view);
        holder->setObjectName(QLatin1String(kConnectionsName));
    }
    return holder;
}

void bindDuration(WTKLabelDurationRowView *row, WCMKCoreRecord *record)
{
    const QVariant object = QVariant::fromValue<QObject *>(record);
    const struct
    {
        QWidget *field;
        const char *transformer;
    } parts[] = {{row->hourTextField(), "HourDurationValueTransformer"},
                 {row->minuteTextField(), "MinuteDurationValueTransformer"},
                 {row->secondTextField(), "SecondDurationValueTransformer"}};
    for (const auto &part : parts) {
        if (!part.field)
            continue;
        platform::Binder *binder = platform::Binder::bind(part.field, "objectValue", object, QStringLiteral("duration"),
                                                          QString::fromLatin1(part.transformer));
        if (auto unit = std::dynamic_pointer_cast<WTKDurationValueTransformer>(binder->transformer())) {
            unit->setReferenceRowView(row);
            binder->refresh();
        }
    }
}

void unbindDuration(WTKLabelDurationRowView *row)
{
    for (QWidget *field : {row->hourTextField(), row->minuteTextField(), row->secondTextField()}) {
        if (field)
            platform::Binder::unbind(field, "objectValue");
    }
}

void showPopUpValue(WTKDetailsPopUpButton *button, const QString &key, const QVariant &value)
{
    const QList<QPair<QString, int>> items = WCMKDetailsLayout::popUpItems(key);
    for (int i = 0; i < items.size(); ++i) {
        if (value.isValid() && items.at(i).second == value.toInt()) {
            button->selectItemAtIndex(i);
            return;
        }
    }
    button->selectItemAtIndex(items.isEmpty() ? -1 : 0);
}

void bindRow(WCMKDetailsView *view, const Row &row, WCMKCoreRecord *record)
{
    QWidget *entry = view->viewForKey(row.key);
    if (!entry)
        return;
    const QVariant object = QVariant::fromValue<QObject *>(record);
    QObject *owner = connections(view, true);
    switch (row.control) {
    case Control::Text:
    case Control::ReadOnlyText: {
        platform::Binder::Options options;
        options.readOnly = row.control == Control::ReadOnlyText;
        if (row.placeholder)
            options.nullPlaceholder = platform::localizedString(QString::fromLatin1(row.placeholder),
                                                                QString::fromLatin1(row.placeholderTable));
        if (entry->metaObject()->indexOfProperty("objectValue") >= 0)
            platform::Binder::bind(entry, "objectValue", object, row.recordKey, options);
        break;
    }
    case Control::PopUp:
    case Control::FixedPopUp: {
        auto *button = qobject_cast<WTKDetailsPopUpButton *>(entry);
        if (!button)
            break;
        showPopUpValue(button, row.key, record->valueForKey(row.recordKey));
        QObject::connect(record, &platform::ManagedObject::valueChanged, owner, [button, row, record](const QString &key) {
            if (key == row.recordKey)
                showPopUpValue(button, row.key, record->valueForKey(row.recordKey));
        });
        if (row.control == Control::PopUp) {
            QObject::connect(button, &WTKDetailsPopUpButton::itemChosen, owner, [row, guard = QPointer<WCMKCoreRecord>(record)](int index) {
                WCMKCoreRecord *record = guard;
                const QList<QPair<QString, int>> items = WCMKDetailsLayout::popUpItems(row.key);
                if (record && index >= 0 && index < items.size())
                    record->setValueForKey(items.at(index).second, row.recordKey);
            });
        }
        break;
    }
    case Control::Date:
        WTKBindDateRow(qobject_cast<WTKLabelDateRowView *>(entry), record, row.recordKey, std::nullopt, false);
        break;
    case Control::Duration:
        if (auto *duration = qobject_cast<WTKLabelDurationRowView *>(entry))
            bindDuration(duration, record);
        break;
    case Control::Check:
        if (auto *box = qobject_cast<QAbstractButton *>(entry)) {
            // Any stored value other than 0 counts as registered; the box writes 1 or 0.
            box->setChecked(record->valueForKey(row.recordKey).toInt() != 0);
            QObject::connect(box, &QAbstractButton::toggled, owner, [row, guard = QPointer<WCMKCoreRecord>(record)](bool on) {
                WCMKCoreRecord *record = guard;
                if (record && (record->valueForKey(row.recordKey).toInt() != 0) != on)
                    record->setValueForKey(on ? 1 : 0, row.recordKey);
            });
        }
        break;
    case Control::Sender:
        // The value button sizes itself to its title.
        if (auto *value = qobject_cast<WTKRolloverValueButton *>(entry))
            value->setTitle(senderText(record->valueForKey(row.recordKey)));
        else if (auto *button = qobject_cast<QAbstractButton *>(entry))
            button->setText(senderText(record->valueForKey(row.recordKey)));
        break;
    case Control::LogFile:
        if (auto *button = qobject_cast<WTKDetailsPopUpButton *>(entry))
            button->setTitle(fileName(record->valueForKey(row.recordKey)));
        else if (auto *plain = qobject_cast<QAbstractButton *>(entry))
            plain->setText(fileName(record->valueForKey(row.recordKey)));
        break;
    case Control::Set:
        if (auto *set = qobject_cast<WCMKComSetRowView *>(entry)) {
            set->bindValues(set->bindingName(), object, row.recordKey);
            if (set->titleView())
                set->titleView()->setMustBeHidden(false);
            set->refreshView();
        }
        break;
    }
}

void unbindRow(WCMKDetailsView *view, const Row &row)
{
    QWidget *entry = view->viewForKey(row.key);
    if (!entry)
        return;
    switch (row.control) {
    case Control::Text:
    case Control::ReadOnlyText:
        platform::Binder::unbind(entry, "objectValue");
        break;
    case Control::Date:
        WTKUnbindDateRow(qobject_cast<WTKLabelDateRowView *>(entry));
        break;
    case Control::Duration:
        if (auto *duration = qobject_cast<WTKLabelDurationRowView *>(entry))
            unbindDuration(duration);
        break;
    case Control::Set:
        if (auto *set = qobject_cast<WCMKComSetRowView *>(entry))
            set->unbindValues(set->bindingName());
        break;
    default:
        break;
    }
}

void setHidden(WCMKDetailsView *view, const QString &key, bool hidden)
{
    QWidget *entry = view->viewForKey(key);
    if (WTKRowView *row = entry ? rowOf(entry) : nullptr)
        row->setMustBeHidden(hidden);
    if (auto *set = qobject_cast<WCMKComSetRowView *>(entry); set && set->titleView())
        set->titleView()->setMustBeHidden(hidden);
}

} // namespace

Kind kindOf(const WCMKCoreRecord *record)
{
    if (qobject_cast<const WCMKCoreEmail *>(record))
        return Kind::Email;
    if (qobject_cast<const WCMKCoreCall *>(record))
        return Kind::Call;
    if (qobject_cast<const WCMKCoreFax *>(record))
        return Kind::Fax;
    if (qobject_cast<const WCMKCoreChat *>(record))
        return Kind::Chat;
    if (qobject_cast<const WCMKCoreDocument *>(record))
        return Kind::Document;
    if (qobject_cast<const WCMKCoreSms *>(record))
        return Kind::Sms;
    return Kind::Other;
}

QStringList rowKeysOfKind(Kind kind)
{
    QStringList keys;
    for (const Row &row : kindRows(kind))
        keys << row.key;
    return keys;
}

QStringList allKindRowKeys()
{
    QStringList keys;
    for (Kind kind : kKinds) {
        for (const QString &key : rowKeysOfKind(kind)) {
            if (!keys.contains(key))
                keys << key;
        }
    }
    return keys;
}

QString senderContactId(const QVariant &sender)
{
    const WCMKContactSource *contacts = WCMKContactSource::shared();
    // The store's sender rows hold addresses only: the contact is the one
    // of the known contacts owning the address (the smallest id, for a
    // stable answer).
    QString uniqueId;
    if (auto *person = qobject_cast<WCMKCoreEmailPerson *>(sender.value<QObject *>())) {
        for (platform::ManagedObject *row : person->matchingPersons()) {
            const QString id = row->valueForKey(QStringLiteral("uniqueId")).toString();
            if (contacts && contacts->hasPerson(id) && (uniqueId.isEmpty() || id < uniqueId))
                uniqueId = id;
        }
    }
    return uniqueId;
}

QString senderText(const QVariant &sender)
{
    const QVariant address = platform::valueForKey(sender, QStringLiteral("address"));
    const WCMKContactSource *contacts = WCMKContactSource::shared();
    const QString uniqueId = senderContactId(sender);
    if (!uniqueId.isEmpty() && contacts && contacts->hasPerson(uniqueId) && !address.isNull() && address.isValid())
        return QStringLiteral("%1 (%2)").arg(contacts->displayName(uniqueId), address.toString());
    return address.toString();
}

QString fileName(const QVariant &file)
{
    const QString path = platform::valueForKey(file, QStringLiteral("path")).toString();
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

void bind(WCMKDetailsView *view, WCMKCoreRecord *record, Place place)
{
    unbind(view);
    if (!view || !record)
        return;
    const Kind kind = kindOf(record);
    const QStringList shown = rowKeysOfKind(kind);
    for (const QString &key : allKindRowKeys())
        setHidden(view, key, !shown.contains(key));
    // The comment belongs to the user's records, not to mail; the message
    // text shows under the inspector, not in a row.
    setHidden(view, kWCMKCommentProperty, kind == Kind::Email);
    setHidden(view, QStringLiteral("emailbody"), true);
    if (QWidget *direction = view->viewForKey(kWCMKDirectionProperty)) {
        if (WTKRowView *row = rowOf(direction))
            row->setCanBeEdited(false);
        if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(direction); popUp && place == Place::Card)
            popUp->setReallyEnabled(false);
    }
    for (Row row : commonRows()) {
        // A card takes these two texts from the communication library's table.
        if (place == Place::Card && (row.key == kWCMKCommentProperty || row.key == kWCMKModificationDateProperty))
            row.placeholderTable = "WCMKStrings";
        bindRow(view, row, record);
    }
    for (const Row &row : kindRows(kind))
        bindRow(view, row, record);
    view->detailsView()->adjustSubviews();
    scrollToTop(view);
}

void scrollToTop(WCMKDetailsView *view)
{
    if (view && view->scrollView())
        view->scrollView()->verticalScrollBar()->setValue(0);
}

void unbind(WCMKDetailsView *view)
{
    if (!view)
        return;
    delete connections(view, false);
    for (const Row &row : commonRows())
        unbindRow(view, row);
    for (Kind kind : kKinds) {
        for (const Row &row : kindRows(kind))
            unbindRow(view, row);
    }
}

} // namespace WABComDetailsBinding
