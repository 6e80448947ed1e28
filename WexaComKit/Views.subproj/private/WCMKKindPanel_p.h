#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaComKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaComKit itself and its own tests can include it.
//

#include <QList>
#include <QPair>
#include <QString>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QWidget;
class WCMKCoreRecord;
class WCMKDatePopUp;
class WCMKRecordEditionProtocol;
class WTKCompleteTextField;

// Building blocks shared by the kind panels.
namespace WCMKKindPanel {

// A pop-up with the localized items of a property, in stored-index order.
QComboBox *popUp(const QString &propertyKey);
// A day field showing today.
WCMKDatePopUp *datePopUp();
// A number field with the example text "0123456789": the toolkit's
// completing combo box, completing inline and listing the contacts' phone
// numbers that begin with the typed text.
WTKCompleteTextField *numberField();
// A page of the panel: one labelled row per field, its object name the identifier.
QWidget *addFormPage(QTabWidget *panel, const QString &identifier, const QString &label,
                     const QList<QPair<QString, QWidget *>> &rows);
// The controller tells its host of every user change of these fields while
// *loading is false.
void watch(WCMKRecordEditionProtocol *controller, const QList<QWidget *> &fields, const bool *loading);
// Selects the stored index of a pop-up property (0 when absent or out of range).
void selectStored(QComboBox *popUp, const WCMKCoreRecord *record, const QString &property);
// Stores a text, or removes the property when it is empty.
void storeText(WCMKCoreRecord *record, const QString &property, const QString &text);

} // namespace WCMKKindPanel
