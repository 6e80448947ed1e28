#pragma once

class WCMKRecordKeyNoteController;

// What a communication card asks and tells the owner of its record: whether
// the record may be edited now (by default not: the card stays read-only),
// that an edition starts, and that the edition was written into the record
// to be stored. Each call gets the card.
class WCMKRecordKeyNoteDocumentDelegate
{
public:
    virtual ~WCMKRecordKeyNoteDocumentDelegate();

    virtual bool shouldEditDocument(WCMKRecordKeyNoteController *card);
    virtual void willEditDocument(WCMKRecordKeyNoteController *card);
    virtual void saveDocument(WCMKRecordKeyNoteController *card);
};
