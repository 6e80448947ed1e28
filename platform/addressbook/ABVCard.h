#pragma once

// vCard 3.0 (RFC 2426) reading and writing, in memory. Reads the styles of
// other programs too: grouped properties with "X-ABLabel" labels, TYPE
// parameters (also the bare 2.1 form), BASE64 / ENCODING=b pictures,
// QUOTED-PRINTABLE with soft line breaks and CHARSET. Input is bounded in
// size; pictures are only taken inline, never fetched.

#include "platform/addressbook/ABPerson.h"

namespace platform::ABVCard {

constexpr qsizetype kMaxInputBytes = 64 * 1024 * 1024;
constexpr qsizetype kMaxPictureBytes = 16 * 1024 * 1024;
constexpr int kMaxCards = 200000;
// The lines one card keeps: every value of a card becomes a row of widgets
// in the details pane (some kilobytes each), and one card of a file at the
// size limit could hold a million, so the rest is left out, and the import
// says so.
constexpr int kMaxPropertiesPerCard = 5000;

// A card that had more lines than kMaxPropertiesPerCard: the lines past
// the limit were left out.
struct LeftOut
{
    ABPersonPtr person;
    int lines = 0;
};

// Every card of the data, as free persons (not in any book); the cards cut
// short go into leftOut when given.
QList<ABPersonPtr> parse(const QByteArray &data, qsizetype maxBytes = kMaxInputBytes,
                         QList<LeftOut> *leftOut = nullptr);
QByteArray write(const ABPerson &person, bool includeNote);

} // namespace platform::ABVCard
