#pragma once

// How the contact print window and its four style controllers talk.

#include "WCKPerson.h"

#include <QList>

class QObject;
class QWidget;
class WABKPDFView;

namespace platform {
class ManagedObject;
}

// Answered by the print window (and by other hosts of a style).
class WABKContactPrintOwnerProtocol
{
public:
    virtual ~WABKContactPrintOwnerProtocol() = default;
    // A style setting changed: mark the chosen template modified and rebuild.
    virtual void reloadPreview() = 0;
    virtual WABKPDFView *pdfView() const = 0;
    virtual QList<WCKPersonPtr> contactsArray() const = 0;
    // The label sheet changed: show its margins.
    virtual void updateMarginsTextFieldFromLabelSettings() = 0;
    virtual QObject *categoryController() const = 0;
};

// Answered by each style controller.
class WABKContactPrintProtocol
{
public:
    virtual ~WABKContactPrintProtocol() = default;
    virtual void reloadWidgetsFromObject(platform::ManagedObject *templateObject) = 0;
    virtual void setOwner(WABKContactPrintOwnerProtocol *owner) = 0;
    virtual WABKContactPrintOwnerProtocol *owner() const = 0;
    virtual QWidget *settingsView() const = 0;
    virtual void saveSettingsToObject(platform::ManagedObject *templateObject) = 0;
};
