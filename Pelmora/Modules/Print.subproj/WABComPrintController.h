#pragma once

#include "WABComCardContent.h"
#include "WABRecordPrintController.h"

class WABCardsComPrintController;
class WABPrintTemplateStore;
class WCMKCoreRecord;

// The print window of communication records: cards of the records in the
// order given, with templates from the communication print-template store.
class WABComPrintController : public WABRecordPrintController
{
    Q_OBJECT
public:
    // The records' contents are read now: the window prints them as they
    // were when it was opened.
    WABComPrintController(const QList<WCMKCoreRecord *> &records, WABPrintTemplateStore *dataSource,
                          QObject *parent = nullptr);
    WABComPrintController(const QList<WABComCardRecord> &records, WABPrintTemplateStore *dataSource,
                          QObject *parent = nullptr);

    WABCardsComPrintController *cardsController() const;
    int recordCount() const;
};

// The display name of the contact of the address book with the unique id;
// empty when there is none.
QString WABContactDisplayName(const QString &uniqueId);

// What a communication card prints of a record of the store.
WABComCardRecord WABComCardRecordFromCoreRecord(const WCMKCoreRecord &record);
