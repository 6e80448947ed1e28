#include "WABKCardActions.h"

#include "WABKStrings.h"
#include "WCMKConstants.h"
#include "WFKDateFormatter.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/PropertyList.h"

#include <QFile>
#include <QFileInfo>

namespace WABKCardActions {

TemplateRead readMailTemplate(const QString &path, qint64 maxSize)
{
    TemplateRead read;
    const QString unreadable = WABKLocalized(QStringLiteral("Pelmora can not open file\n\n%1")).arg(path);
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxSize || !file.open(QIODevice::ReadOnly)) {
        read.error = unreadable;
        return read;
    }
    // Read no more than the limit, whatever the file grew to meanwhile.
    const QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize) {
        read.error = unreadable;
        return read;
    }
    QString error;
    const QVariant plist = platform::PropertyList::read(bytes, &error);
    if (!plist.isValid()) {
        read.error = unreadable;
        return read;
    }
    if (plist.typeId() != QMetaType::QVariantMap || plist.toMap().isEmpty()) {
        read.error = WABKLocalized(QStringLiteral("Pelmora can not create an email template from file."));
        return read;
    }
    read.dictionary = plist.toMap();
    return read;
}

QVariantMap templateDictionaryForFile(const QString &path, const QVariantMap &email)
{
    QVariantMap t{{QStringLiteral("name"), QFileInfo(path).completeBaseName()},
                  {QStringLiteral("uniqueId"), path},
                  {QStringLiteral("mode"), email.value(kWCMKEmailEditionTextModeProperty).toInt() == 2 ? 2 : 1}};
    const QList<std::pair<QString, QString>> keys{{QStringLiteral("subject"), kWCMKEmailTitleProperty},
                                                  {QStringLiteral("from"), kWCMKEmailSenderProperty},
                                                  {QStringLiteral("fromName"), kWCMKEmailSenderNameProperty},
                                                  {QStringLiteral("htmlBody"), kWCMKEmailHtmlBodyProperty},
                                                  {QStringLiteral("textBody"), kWCMKEmailTextBodyProperty}};
    for (const auto &[key, property] : keys)
        if (email.contains(property))
            t.insert(key, email.value(property).toString());
    const QVariant files = email.value(kWCMKEmailFilesProperty);
    if (files.isValid())
        t.insert(QStringLiteral("attachmentPaths"), files.toStringList());
    return t;
}

QString birthdayText(const WCKPersonPtr &contact)
{
    if (!contact)
        return {};
    const QDateTime birthday = contact->valueForProperty(platform::kABBirthdayProperty).toDateTime();
    if (!birthday.isValid())
        return {};
    return WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(birthday);
}

} // namespace WABKCardActions
