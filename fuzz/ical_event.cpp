// iCalendar events from outside: the bytes, as the text of an imported
// ".ics" file, go through the importer into an in-memory event store; every
// event it keeps is read back, written again and saved.

#include "CalendarImportBench.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    static fuzz::CalendarImportBench bench(fuzz::CalendarImportBench::Events);
    bench.run(QString::fromUtf8(fuzz::bytes(data, size)));
    return 0;
}
