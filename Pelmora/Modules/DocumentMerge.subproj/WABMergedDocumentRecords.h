#pragma once

#include "WCKPerson.h"

#include <QString>

class WABAttachmentModel;
class WCMKCoreDocument;

// What a merge keeps of each merged document: a Document communication sent
// to the contact, and the document among the contact's attachments.
namespace WABMergedDocumentRecords {

// Records the document at path as a Document sent to the contact: the
// contact's one Person row as recipient (made when the store has none), the
// user's own as sender, the subject "<title> sent to <name>", sent now, the
// template title as title, privacy 0, outgoing, and a File row with the path.
// The subject's wording comes from subjectTable ("" keeps the English text).
// The store is saved and "AsynchronousNewRecords" posted with poster.
// Answers the record; nullptr when the store could not save it.
WCMKCoreDocument *recordDocument(const QString &path, const QString &templateTitle, const WCKPerson &contact,
                                 const void *poster, const char *subjectTable);

// Adds the path to the contact's attachments (once) and saves the model;
// false when the save failed.
bool attachDocument(const QString &path, const WCKPerson &contact, WABAttachmentModel *model);

} // namespace WABMergedDocumentRecords
