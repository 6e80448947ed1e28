#pragma once

#include <QList>
#include <QString>

namespace platform {

// An error of the object store, in the classic Cocoa form: a domain, a code,
// a readable text and, for validation, the key and object concerned. A save
// that finds several problems answers one error of code
// ValidationMultipleErrors whose detailedErrors lists each.
struct ObjectStoreError
{
    enum Code {
        None = 0,
        ManagedObjectValidation = 1550,
        ValidationMultipleErrors = 1560,
        ValidationMissingMandatoryProperty = 1570,
        ValidationRelationshipDeniedDelete = 1600,
        ManagedObjectContextLocking = 132000,
        PersistentStoreInvalidType = 134000,
        PersistentStoreOpen = 134080,
        PersistentStoreSave = 134030,
        PersistentStoreOperation = 134070,
        Migration = 134110,
        ObjectNotFound = 133000,
        InvalidFetch = 134060,
    };

    int code = None;
    QString domain = QStringLiteral("NSCocoaErrorDomain");
    QString message;
    QString key;        // validation: the property concerned
    QString objectURI;  // validation: the object concerned
    QList<ObjectStoreError> detailedErrors;
    // The SQLite result code (extended) behind a store's failure; 0 when the
    // failure did not come from SQLite.
    int storeResult = 0;

    bool isError() const { return code != None; }
    // The message with every detailed error, one per line.
    QString description() const;
};

// Stores the error in *out when the caller asked for it; answers false so
// failing paths can `return fail(error, ...)`.
bool setError(ObjectStoreError *out, int code, const QString &message);

} // namespace platform
