#pragma once

#include "WCKPerson.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The contact, "me" and date keys of a message template replaced by values:
// "${contact.<path>}" from the message's contacts (their values joined by
// ", "), "${me.<path>}" from the user's own card, "${date.…}" and
// "${time.…}" from the moment given. A value put into an HTML body is
// HTML-escaped, so a contact's data can never add markup to a message.
// Without a "me" card every "${me.…}" key becomes empty text rather than
// going out as it stands.
namespace WABTemplateMerge {

enum class Target { PlainText, Html };

QString mergeDates(const QString &text, const QDateTime &now, Target target);
QString mergeContacts(const QString &text, const QList<WCKPersonPtr> &contacts, Target target);
QString mergeMe(const QString &text, const WCKPersonPtr &me, Target target);

// All three, in the order dates, contacts, "me".
QString merge(const QString &text, const QList<WCKPersonPtr> &contacts, const WCKPersonPtr &me, Target target,
              const QDateTime &now = QDateTime::currentDateTime());

// The value of one path ("firstname", "email.work", …) of a person; empty
// for an unknown path.
QString valueForPath(const WCKPerson &person, const QString &path);
// The paths this merge knows, in the order they are replaced.
QStringList knownPaths();

} // namespace WABTemplateMerge
