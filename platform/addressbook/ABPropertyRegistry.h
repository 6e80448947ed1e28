#pragma once

// Property names and types per record class, shared by every book of the
// process (registration is a class-wide operation). Standard properties are
// present from the start; registered ones are also stored in each book.

#include <QVariantMap>

namespace platform {

class ABPropertyRegistry
{
public:
    // Adds the names with their types; answers how many were new, or -1
    // when a type code is not one of the property types (nothing is added).
    static int addPropertiesAndTypes(const QString &recordClass, const QVariantMap &namesAndTypes);
    // Answers how many were removed; standard properties cannot be removed.
    static int removeProperties(const QString &recordClass, const QStringList &names);
    static QStringList properties(const QString &recordClass);
    static int typeOfProperty(const QString &recordClass, const QString &name); // 0 when unknown
    // The properties added beyond the standard ones.
    static QVariantMap customProperties(const QString &recordClass);
    static bool isValidType(int type);
    // Whether value may be stored under a property of that type.
    static bool valueFitsType(const QVariant &value, int type);
};

} // namespace platform
