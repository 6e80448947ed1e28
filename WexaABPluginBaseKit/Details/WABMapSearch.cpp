#include "WABMapSearch.h"

#include "WTKRowView.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"

#include <QLineEdit>
#include <QVariantMap>

void WABSearchMapForLocationRow(QWidget *markerButton)
{
    QObject *map = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMapController"));
    if (!map || !markerButton)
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
    const QVariantMap address{{platform::kABAddressStreetKey, text}};
    if (QObject *shell = platform::ClassRegistry::sharedInstance(QStringLiteral("WABController")))
        QMetaObject::invokeMethod(shell, "contactButtonActivated", Qt::DirectConnection,
                                  Q_ARG(QObject *, nullptr));
    QMetaObject::invokeMethod(map, "searchMapAddress", Qt::DirectConnection, Q_ARG(QVariantMap, address));
}
