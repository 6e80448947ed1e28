#include "WCMKRecordKeyNoteDocumentDelegate.h"

WCMKRecordKeyNoteDocumentDelegate::~WCMKRecordKeyNoteDocumentDelegate() = default;

bool WCMKRecordKeyNoteDocumentDelegate::shouldEditDocument(WCMKRecordKeyNoteController *)
{
    return false;
}

void WCMKRecordKeyNoteDocumentDelegate::willEditDocument(WCMKRecordKeyNoteController *) {}

void WCMKRecordKeyNoteDocumentDelegate::saveDocument(WCMKRecordKeyNoteController *) {}
