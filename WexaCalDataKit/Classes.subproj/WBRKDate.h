#pragma once

#include "WBRKOwnedRecord.h"
#include "WBRKSelfCheckingRecord.h"

// An exception date (entity "ExDate"): the start of an occurrence that the
// rule of its task or event skips. It belongs to exactly one owner.
class WBRKDate : public WBRKSelfCheckingRecord<WBRKOwnedRecord>
{
    Q_OBJECT

public:
    explicit WBRKDate(QObject *parent = nullptr);

    // An exception date its owner let go of means nothing any more: it is
    // removed (now or on the next turn, by the fix mode). Always true.
    bool validateConsistency(platform::ObjectStoreError *error, int fixInconsistency) override;
};
