#include "WCKLocalizedPropertyOrLabel.h"

#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABLocalizedPropertyOrLabel.h"

#include <QHash>

QString WCKLocalizedPropertyOrLabel(const QString &propertyOrLabel)
{
    if (propertyOrLabel == kWCKNoteProperty)
        return WCKLocalizedString(QStringLiteral("kABNoteProperty"));
    // Built once; a thread-safe static, so any thread may ask first.
    static const QHash<QString, QString> own = [] {
        QHash<QString, QString> table;
        for (const QString &name : WCKPerson::defaultWCKPersonProperties())
            table.insert(name, WCKLocalizedString(name));
        return table;
    }();
    const auto it = own.constFind(propertyOrLabel);
    return it != own.cend() ? *it : platform::ABLocalizedPropertyOrLabel(propertyOrLabel);
}

QString WCKLabelForLocalizedTitle(const QString &title, std::initializer_list<QString> labels)
{
    for (const QString &label : labels)
        if (WCKLocalizedPropertyOrLabel(label) == title)
            return label;
    return title;
}
