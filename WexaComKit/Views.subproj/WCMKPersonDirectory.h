#pragma once

#include "WCMKPersonCompletion.h"

#include <memory>

// What the person row asks of the contacts: people whose name (or, failing
// that, whose address) begins with a text, and a person's name, addresses
// and kind. Persons travel as QVariants; the default directory reads the
// shared contact store, tests give their own.
class WCMKPersonDirectory
{
public:
    virtual ~WCMKPersonDirectory() = default;
    // Candidates whose searched name begins with the text (case respected);
    // when there are none, those with an address beginning with it, and
    // *byAddress is set.
    virtual QList<WCMKPersonCompletion::Candidate> search(const QString &typed, bool *byAddress) const = 0;
    virtual QString displayName(const QVariant &person) const = 0;
    virtual QString displayFullName(const QVariant &person) const = 0;
    virtual QStringList emails(const QVariant &person) const = 0;
    virtual bool isCompany(const QVariant &person) const = 0;

    // The directory over the shared contact store.
    static std::shared_ptr<WCMKPersonDirectory> contactStore();
};
