#pragma once

#include "WABServices.h"

#include "WCKPerson.h"

#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

// What the import sheets share: texts, the main window they attach to, the
// read-failure alert and the custom field name sheet.
namespace WABImportSupport {

QString localized(const char *key, const char *table);

// Hands imported contacts to the contact list's "Last Import"; without the
// contacts module they go straight into the contact store, which is saved.
void addToLastImport(const QList<WCKPersonPtr> &people);

// The country code new addresses get ("DefaultAddressCountryCode").
QString defaultAddressCountryCode();

// The program's main window; none when there is none yet (tests).
QWidget *mainWindow();

// Shows the dialog as a sheet (window-modal) on the main window.
void beginSheet(QDialog *dialog);

// The alert of a file that gives nothing: "Close" and "Choose Another..."
// (or the alternate title given); done learns whether the user chose another
// file. message holds "%@" for the program's name (first, when there are
// two) and for the path.
void showReadFailure(const QString &message, const QString &path, std::function<void(bool chooseAnother)> done,
                     const QString &alternateTitle = {});

// Asks for a new custom field name on a sheet over parent; done gets a
// non-empty name, and is not called on cancel.
void askCustomFieldName(QWidget *parent, std::function<void(const QString &)> done);

} // namespace WABImportSupport
