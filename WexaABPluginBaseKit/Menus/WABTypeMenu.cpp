#include "WABTypeMenu.h"

#include "WBRKCalendarLabels.h"
#include "WBRKTypeTokens.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/objectstore/ManagedObject.h"

#include <QMetaObject>

const QList<std::pair<QString, QString>> &WABTypeBaseTokensAndImages()
{
    static const QList<std::pair<QString, QString>> tokens {
        { kWBRKTypeNone, QStringLiteral("TypeNone") },
        { kWBRKTypeNoneStar, QStringLiteral("TypeNoneStar") },
        { kWBRKTypeNoneFlag, QStringLiteral("TypeNoneFlag") },
        { kWBRKTypeNoneCurrency, QStringLiteral("TypeNoneDollar") },
        { kWBRKTypeNoneFour, QStringLiteral("TypeNoneFour") },
        { kWBRKTypeNoneFive, QStringLiteral("TypeNoneFive") },
        { kWBRKTypePhoneCall, QStringLiteral("TypePhoneCall") },
        { kWBRKTypePhoneCallConference, QStringLiteral("TypePhoneCallConference") },
        { kWBRKTypeEmail, QStringLiteral("TypeEmail") },
        { kWBRKTypeEmailing, QStringLiteral("TypeEmailing") },
        { kWBRKTypeChat, QStringLiteral("TypeChat") },
        { kWBRKTypeChatAudio, QStringLiteral("TypeChatAudio") },
        { kWBRKTypeChatVideo, QStringLiteral("TypeChatVideo") },
        { kWBRKTypeFax, QStringLiteral("TypeFax") },
        { kWBRKTypeFaxInvoice, QStringLiteral("TypeFaxInvoice") },
        { kWBRKTypeFaxEstimate, QStringLiteral("TypeFaxEstimate") },
        { kWBRKTypeDocument, QStringLiteral("TypeDoc") },
        { kWBRKTypeDocumentInvoice, QStringLiteral("TypeDocInvoice") },
        { kWBRKTypeDocumentEstimate, QStringLiteral("TypeDocEstimate") },
        { kWBRKTypeDocumentParcel, QStringLiteral("TypeDocParcel") },
        { kWBRKTypeSms, QStringLiteral("TypeSms") },
        { kWBRKTypeMms, QStringLiteral("TypeMms") },
        { kWBRKTypeMeeting, QStringLiteral("TypeMeeting") },
        { kWBRKTypeBirthday, QStringLiteral("TypeBirthday") },
        { kWBRKTypeAllDay, QStringLiteral("TypeAllDay") },
    };
    return tokens;
}

QList<WABTypeMenuItem> WABTypeMenuItems()
{
    using Kind = WABTypeMenuItem::Kind;
    QList<WABTypeMenuItem> items;
    const std::pair<QString, QString> fixed[] = {
        { kWBRKTypeNone, QStringLiteral("TypeNone") }, { kWBRKTypePhoneCall, QStringLiteral("TypePhoneCall") },
        { kWBRKTypeChat, QStringLiteral("TypeChat") }, { kWBRKTypeFax, QStringLiteral("TypeFax") },
        { kWBRKTypeDocument, QStringLiteral("TypeDoc") }, { kWBRKTypeSms, QStringLiteral("TypeSms") },
        { kWBRKTypeMeeting, QStringLiteral("TypeMeeting") },
    };
    for (const auto &[token, image] : fixed)
        items << WABTypeMenuItem { Kind::Type, WBRKLocalizedType(token), token, image };
    items << WABTypeMenuItem { Kind::Separator, {}, {}, {} };

    QList<WABTypeMenuItem> custom;
    if (QObject *model = platform::ClassRegistry::sharedInstance(QStringLiteral("WABCalendarCustomTypeModel"))) {
        for (const auto &[token, image] : WABTypeBaseTokensAndImages()) {
            QStringList labels;
            if (!QMetaObject::invokeMethod(model, "labelsForProperty", Qt::DirectConnection,
                                           Q_RETURN_ARG(QStringList, labels), Q_ARG(QString, token)))
                break;
            for (const QString &label : labels)
                custom << WABTypeMenuItem { Kind::Type, label, token + label, image };
        }
    }
    if (!custom.isEmpty())
        items << custom << WABTypeMenuItem { Kind::Separator, {}, {}, {} };
    items << WABTypeMenuItem { Kind::AddCustomType,
                               platform::localizedString(QStringLiteral("Add Custom Type..."), QStringLiteral("PluginStrings")),
                               {}, {} };
    return items;
}

int WABTypeMenuIndexForType(const QList<WABTypeMenuItem> &items, const QString &type)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).kind == WABTypeMenuItem::Kind::Type && items.at(i).type == type)
            return int(i);
    }
    return 0;
}

QList<bool> WABCategoryMenuMarks(const QList<QObject *> &items, const QSet<QString> &categoryIds, int categoryType)
{
    QList<bool> marks(items.size(), false);
    if (items.isEmpty())
        return marks;
    auto valueOf = [](QObject *object, const char *key) {
        auto *record = qobject_cast<platform::ManagedObject *>(object);
        return record ? record->valueForKey(QString::fromLatin1(key)) : object->property(key);
    };

    QObject *store = platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"));
    QSet<QObject *> chosen;
    bool none = false;
    for (const QString &id : categoryIds) {
        QObject *category = nullptr;
        if (store)
            QMetaObject::invokeMethod(store, "categoryObjectForUniqueId", Qt::DirectConnection,
                                      Q_RETURN_ARG(QObject *, category), Q_ARG(QString, id));
        if (category && (valueOf(category, "types").toInt() & categoryType))
            chosen.insert(category);
        else
            none = true;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        QObject *item = items.at(i);
        marks[i] = item
            && (chosen.contains(item) || (none && valueOf(item, "uniqueId").toString() == QLatin1String("0")));
    }
    if (!marks.contains(true))
        marks[0] = true;
    return marks;
}
