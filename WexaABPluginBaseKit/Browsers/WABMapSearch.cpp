#include "WABMapSearch.h"

#include "WTKRowView.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QObject>

QVariantMap WABMapAddress(const QString &location)
{
    return {{platform::kABAddressStreetKey, location}};
}

bool WABSearchMapAddress(const QString &location)
{
    QObject *maps = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMapController"));
    if (!maps)
        return false;
    if (QObject *application = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(application, "contactButtonActivated", Q_ARG(QObject *, nullptr));
    return QMetaObject::invokeMethod(maps, "searchMapAddress", Q_ARG(QVariantMap, WABMapAddress(location)));
}

void WABSearchMapForLocationRow(QWidget *markerButton)
{
    if (!markerButton)
        return;
    QWidget *row = markerButton->parentWidget();
    while (row && !qobject_cast<WTKRowView *>(row))
        row = row->parentWidget();
    QString text;
    if (auto *rowView = qobject_cast<WTKRowView *>(row); rowView && rowView->rightControl()) {
        if (auto *field = qobject_cast<QLineEdit *>(rowView->rightControl()))
            text = field->text();
        else
            text = rowView->rightControl()->property("text").toString();
    }
    WABSearchMapAddress(text);
}
