#pragma once

#include "platform/objectstore/ManagedObject.h"
#include "platform/objectstore/ObjectStoreError.h"

#include <QStringList>

#include <memory>

namespace platform {
class ManagedObjectContext;
class ManagedObjectModel;
}

// The models of the communication and project print templates: "PrintCom"
// holds "ComCardTemplate" and "ComListTemplate", "PrintProject" holds
// "ProjectCardTemplate" and "ProjectListTemplate". Each entity carries the
// attributes every print template has (name, date, paper, orientation,
// centring, margins and their units), the layout's "has…" flags and the
// card options (fontSize, display… flags, documentTitle).
std::shared_ptr<const platform::ManagedObjectModel> WABPrintComModel();
std::shared_ptr<const platform::ManagedObjectModel> WABPrintProjectModel();

// The first model of the event and task templates, "PrintCalendarElement":
// the common attributes, a card template with the flags it had then, and a
// list template without columns. Only read, to migrate an older store.
std::shared_ptr<const platform::ManagedObjectModel> WABPrintCalendarElementModel();

// The "has…" flags of the communication and project layouts, in the order
// the layouts write them.
const QStringList &WABComLayoutFlags();
const QStringList &WABProjectLayoutFlags();

// Copies every object of each concrete entity the two models share, with
// the attributes both entities have; what only one side knows is left at
// its default. Serves as the migration of every template store.
bool WABCopyPrintTemplates(platform::ManagedObjectContext &source, platform::ManagedObjectContext &destination,
                           platform::ObjectStoreError *error);

// The managed object classes of the communication and project templates;
// all access goes by key.
class WABComTemplate : public platform::ManagedObject
{
    Q_OBJECT
};

class WABProjectTemplate : public platform::ManagedObject
{
    Q_OBJECT
};
