#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QTabWidget;
class WCMKCoreRecord;
namespace platform {
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStoreCoordinator;
}

// What the communication edition view asks of the edition controller of a
// kind (call, chat, document, fax, SMS): its panel, filled from a record and
// written back into one. Each kind manager makes a new one per edit.
class WCMKRecordEditionProtocol : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The kind's panel: a tab widget whose pages hold the kind's fields,
    // made on first use and owned by the controller. A page's object name is
    // its identifier ("Attachments" for the attached files).
    virtual QTabWidget *editionView() = 0;
    // Fills the panel from the record (nullptr: the values of an empty record).
    virtual bool loadEditionViewWithRecord(WCMKCoreRecord *record) = 0;
    // Empty when the panel's values can be written; else the message to show
    // (nothing is written and the edit stays as it is).
    virtual QString problemWithEditionViewValues() const { return {}; }
    // Writes the panel's values into the record; saves nothing.
    virtual void modifyRecordFromEditionViewValues(WCMKCoreRecord *record) = 0;
    virtual void clearEditionView() {}
    // The communication store's model, context and coordinator.
    std::shared_ptr<const platform::ManagedObjectModel> managedObjectModel() const;
    platform::ManagedObjectContext *managedObjectContext() const;
    std::shared_ptr<platform::PersistentStoreCoordinator> persistentStoreCoordinator() const;

signals:
    // Any change the user makes in the panel.
    void documentEdited();
};
