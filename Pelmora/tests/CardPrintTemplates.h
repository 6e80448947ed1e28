#pragma once

// What a card's print window offers of the program's print templates: one
// template is saved in the program's store, the card prints, and the names
// its window lists come back; the template goes again.

#include "WABPrintTemplateStore.h"
#include "WCLKPrintWindowController.h"
#include "WCLKTaskKeyNoteController.h"

#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QStringList>

inline QStringList cardPrintTemplatesWith(WABPrintTemplateStore *templates, const QString &entity, const QString &name,
                                          WCLKTaskKeyNoteController *card)
{
    platform::ManagedObjectContext *context = templates ? templates->managedObjectContext() : nullptr;
    if (!context)
        return {};
    platform::ManagedObject *saved = context->insertNewObjectForEntityForName(entity);
    saved->setValueForKey(name, QStringLiteral("name"));
    saved->setValueForKey(QStringLiteral("A4"), QStringLiteral("paperSize"));
    QStringList names;
    if (context->save()) {
        card->printActivated();
        if (WCLKPrintWindowController *print = card->printController())
            for (platform::ManagedObject *object : print->templates())
                names << object->valueForKey(QStringLiteral("name")).toString();
    }
    context->deleteObject(saved);
    context->save();
    return names;
}
