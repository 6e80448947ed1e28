#include "WABProjectValidation.h"

using namespace platform;

ObjectStoreError WABProjectValidatedObject::errorFromOriginalError(
    const ObjectStoreError &original, const ObjectStoreError &error)
{
    const bool several = original.code == ObjectStoreError::ValidationMultipleErrors;
    // An earlier list keeps what it says about itself; only its list grows.
    ObjectStoreError combined = several ? original : ObjectStoreError();
    combined.code = ObjectStoreError::ValidationMultipleErrors;
    combined.domain = ObjectStoreError().domain;
    if (combined.message.isEmpty())
        combined.message = QStringLiteral("Multiple validation errors occurred.");
    combined.detailedErrors = { error };
    if (several)
        combined.detailedErrors += original.detailedErrors;
    else
        combined.detailedErrors.append(original);
    return combined;
}

bool WABProjectValidatedObject::failRule(
    ObjectStoreError *error, const QString &domain, const QString &message) const
{
    if (!error)
        return false;
    ObjectStoreError rule;
    rule.code = ObjectStoreError::ManagedObjectValidation;
    rule.domain = domain;
    rule.message = message;
    rule.objectURI = objectID().URIRepresentation().toString();
    *error = error->isError() ? errorFromOriginalError(*error, rule) : rule;
    return false;
}

bool WABProjectValidatedObject::validateConsistency(ObjectStoreError *)
{
    return true;
}

bool WABProjectValidatedObject::validateForInsert(ObjectStoreError *error)
{
    const bool platformOk = ManagedObject::validateForInsert(error);
    const bool consistent = validateConsistency(error);
    return platformOk && consistent;
}

bool WABProjectValidatedObject::validateForUpdate(ObjectStoreError *error)
{
    const bool platformOk = ManagedObject::validateForUpdate(error);
    const bool consistent = validateConsistency(error);
    return platformOk && consistent;
}
