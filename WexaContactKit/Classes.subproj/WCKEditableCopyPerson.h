#pragma once

// The scratch copy of a contact that the editing window works on: it answers
// the contact's unique id, keeps every write and its picture to itself, and
// never enters the address book. Multi-value entries keep their identifiers,
// so saving the copy back keeps every reference to an entry.

#include "WCKPerson.h"

class WCKEditableCopyPerson;
using WCKEditableCopyPersonPtr = std::shared_ptr<WCKEditableCopyPerson>;

class WCKEditableCopyPerson : public WCKPerson
{
public:
    explicit WCKEditableCopyPerson(FreeTag tag) : WCKPerson(tag) {}

    static WCKEditableCopyPersonPtr copyOfPerson(const WCKPerson &person);
    // A copy holding the dictionary as it is (merge results).
    static WCKEditableCopyPersonPtr personWithDictionary(const QVariantMap &dictionary);

    QByteArray imageData() const override { return m_imageData; }
    bool setImageData(const QByteArray &data) override;
    void setRawImageData(const QByteArray &data) override { m_imageData = data; }

    void internalABPersonChecking() override {}
    QByteArray vCardRepresentation() const override { return {}; }
    QString vCardRepresentationAsString() const override { return {}; }
    QString vCardRepresentationAsStringWithNote() const override { return {}; }

protected:
    bool keepsWritesInCache() const override { return true; }

private:
    QByteArray m_imageData;
};
