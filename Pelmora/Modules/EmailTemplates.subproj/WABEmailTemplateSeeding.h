#pragma once

#include "WCKPerson.h"

#include <QString>
#include <QVariantMap>

class CWTemplate;
class WABEmailTemplateModel;
class WCMKEmail;

// What fills the template store: the built-in e-mail files, the template
// list of an earlier release, the invitation templates and the legacy
// placeholders they carry.
namespace WABEmailTemplateSeeding {

// "${Title}" … "${ShortTime}" replaced by the current merge keys.
QString generalConversion(QString text);
// The invitation templates' own conversion of an HTML body (kind 1 to 6);
// with subjectOnly only the record title is converted.
QString invitationConversion(QString text, int kind, bool subjectOnly = false);

// ":/EmailTemplates/<name>.nv4email", a built-in legacy e-mail file.
QString builtInFile(const QString &name);
// "<Application Support>/Email Templates/emailPropertiesTemplates_v3.plist"
QString earlierTemplateListPath();

// A new Template inserted (not saved) with the values of a legacy e-mail:
// subject, modes, sender and bodies; the bodies after the general conversion
// when convertBodies is set.
CWTemplate *insertTemplateFromEmail(WABEmailTemplateModel &model, const WCMKEmail &email, const QString &name,
                                    bool convertBodies, bool withHtmlBody);

// The invitation template of the kind from its built-in file; the sender is
// the "me" card's when there is one. Not saved.
CWTemplate *createInvitationTemplate(WABEmailTemplateModel &model, int kind, const WCKPersonPtr &me);

// Fills a store at launch. storeExisted is whether the store file was there
// before the model opened it: then only missing invitation templates are
// made (saved with the next save); otherwise the earlier release's list (when
// found) or the three examples, the six invitation templates and the groups
// "Sales" and "Marketing" are inserted and saved. Answers the earlier list
// read (empty when none).
QVariantMap seedStore(WABEmailTemplateModel &model, bool storeExisted, const WCKPersonPtr &me,
                      const QString &earlierListPath = earlierTemplateListPath());

// A legacy e-mail file imported as "Imported Template" (not saved); nothing
// when the file cannot be read.
CWTemplate *importTemplateFile(WABEmailTemplateModel &model, const QString &path);

} // namespace WABEmailTemplateSeeding
