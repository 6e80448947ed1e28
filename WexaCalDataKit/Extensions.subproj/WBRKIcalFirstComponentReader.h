#pragma once

#include "WBRKIcalParsing.h"
#include "WBRKIcalPointers.h"

#include <QString>

#include <memory>

class WBRKRemoteRecordReader;

// Reads the first component of one kind out of many iCalendar texts in turn,
// each as WBRKIcalParsing::firstComponent reads one text. A component given
// back once its caller is done with it is read into again, so that texts
// written alike (a paste or a drop of many tasks) are read without making
// and freeing every property and value.
class WBRKIcalFirstComponentReader
{
public:
    explicit WBRKIcalFirstComponentReader(WBRKIcalParsing::ComponentKind kind);
    ~WBRKIcalFirstComponentReader();
    WBRKIcalFirstComponentReader(const WBRKIcalFirstComponentReader &) = delete;
    WBRKIcalFirstComponentReader &operator=(const WBRKIcalFirstComponentReader &) = delete;

    // The text's first component of the kind, owned by the caller; null as
    // for firstComponent.
    WBRKIcalComponentPtr read(const QString &text);
    // Takes back a component `read` answered, in place of freeing it.
    void recycle(WBRKIcalComponentPtr component);

private:
    WBRKIcalParsing::ComponentKind m_kind;
    std::unique_ptr<WBRKRemoteRecordReader> m_records;
};
