#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalDataKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalDataKit itself and its own tests can include it.
//

#include <QString>
#include <QtGlobal>

// The unique ids the kit mints for new events and tasks: UUIDs of version 7
// (RFC 9562) written as every other unique id, 36 upper-case hex digits and
// dashes. They begin with the time of minting to the millisecond, then a
// counter, then random bits: ids minted one after the other in a process
// compare in that order, so a batch of new records adds its ids at the end of
// the store's unique-id index instead of all over it. The 62 random bits keep
// ids of other processes and machines apart, as random ids are.
namespace WBRKTimeOrderedIds {

QString next();

// The id minted at `msecsSinceEpoch` with the 12-bit `sequence` and the
// random bits `random` (only the low 62 are used). For tests.
QString format(qint64 msecsSinceEpoch, quint16 sequence, quint64 random);

} // namespace WBRKTimeOrderedIds
