#pragma once

#include "WCKPerson.h"

#include <QString>

#include <optional>

// What a multiple edition of contacts writes, and the writing of it into
// one contact, as plain data and a plain function.
namespace WABAddressBookMultipleEdition {

// A simple property: ticked, it takes the text (empty text removes it).
struct Simple
{
    bool ticked = false;
    QString text;
};

// A phone, e-mail, web address or custom field: action -1 removes the
// property, 1 replaces the primary value, other positive values add one;
// 0 and other negative values leave it. The custom field's action 3
// removes the first value with the label.
struct MultiValue
{
    int action = 0;
    QString label;
    QString value;
};

inline constexpr int RemoveAll = -1;
inline constexpr int Replace = 1;
inline constexpr int Add = 2;
inline constexpr int RemoveLabel = 3;

// The postal address: action -1 removes every address, 1 modifies the
// primary one (keeping its other parts), 2 adds one. Parts that are set
// were ticked and hold text.
struct Address
{
    int action = 0;
    QString label;
    std::optional<QString> street, city, country, state, zip, countryCode;
};

struct Edition
{
    Simple lastName, firstName, jobTitle, organization;
    MultiValue phone, email, url, custom;
    Address address;
};

// Writes the edition into the contact (not saved).
void apply(const Edition &edition, WCKPerson &person);

} // namespace WABAddressBookMultipleEdition
