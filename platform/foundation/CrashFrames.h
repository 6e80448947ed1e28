#pragma once

#include <QString>

namespace platform::crash {

// The crash file's text with a name for each raw frame line
// "#<n> 0x<address>" of its "Frames:" part: the function (demangled) and its
// offset, the file it lies in and, where that file has line tables, the
// source line, read from the files its "Memory map:" part lists:
//   #2 0x000055d0c3a1b2c4 Owner::close()+0x34 in Pelmora (Owner.cpp:88)
// It runs outside the crashed process (the crash handler writes only
// addresses). A line already named, or an address in no mapped file, stays
// as it is, so a text may be given again.
QString symbolisedReport(const QString &report);

} // namespace platform::crash
