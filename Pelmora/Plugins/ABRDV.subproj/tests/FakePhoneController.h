#pragma once

// Stands in for the phone and fax plug-ins, which are not part of the
// program: records what the contact sharing commands hand them.

#include "WCKPerson.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

class FakePhoneController : public QObject
{
    Q_OBJECT

public:
    QStringList calls;

    Q_INVOKABLE void dial(const QVariant &contact) { calls << QStringLiteral("dial ") + nameOf(contact); }
    Q_INVOKABLE void fax(const QVariant &contact) { calls << QStringLiteral("fax ") + nameOf(contact); }

private:
    static QString nameOf(const QVariant &contact)
    {
        const WCKPersonPtr person = contact.value<WCKPersonPtr>();
        return person ? person->uniqueId() : QStringLiteral("none");
    }
};

// Stands in for the program's phone formats: writes a number in brackets.
class FakePhoneFormats : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE QString autoFormatPhoneNumber(const QString &number) const { return QStringLiteral("(%1)").arg(number); }
};

// The contacts module's big-type window, as the program has it: it shows
// a text it is handed.
class FakeBigTypeWindow : public QObject
{
    Q_OBJECT

public:
    QStringList shown;

    Q_INVOKABLE void displayText(const QString &text) { shown << text; }
};

