#pragma once

#include "platform/objectstore/ManagedObject.h"

// A calendar record that checks its own consistency whenever its context
// validates it for insert or update (fix mode 1). Both checks always run;
// the record is valid when both agree.
template<class Base>
class WBRKSelfCheckingRecord : public Base
{
public:
    using Base::Base;

    // Fix mode: 2 repairs now, 1 now unless the context is saving, other
    // modes >= 0 later, a negative mode checks only.
    virtual bool validateConsistency(platform::ObjectStoreError *error, int fixInconsistency) = 0;

    bool validateForInsert(platform::ObjectStoreError *error) override
    {
        const bool valid = Base::validateForInsert(error);
        const bool consistent = validateConsistency(error, 1);
        return valid && consistent;
    }

    bool validateForUpdate(platform::ObjectStoreError *error) override
    {
        const bool valid = Base::validateForUpdate(error);
        const bool consistent = validateConsistency(error, 1);
        return valid && consistent;
    }
};
