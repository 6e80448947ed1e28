#include "WMEKAddressCheck.h"

#include <gtest/gtest.h>

TEST(AddressCheck, AcceptsAddressesAndRefusesEverythingElse)
{
    struct Case { const char *text; bool valid; };
    const Case cases[] = {
        { "ann@example.org", true },
        { "Ann.Lee@Mail.Example.ORG", true },
        { "first+tag@example.com", true },
        { "o'brien@example.ie", true },
        { "x_y-z@sub-domain.example.museum", true },   // last labels longer than four letters
        { "a@b.c", false },                             // last label of one character
        { "ann@example.org.", false },                  // trailing dot
        { "ann@example..org", false },                  // two dots in a row
        { "an n@example.org", false },                  // space before the at sign
        { "ann@bcdef", false },                         // no dot in the domain
        { "ann@exa mple.org", false },                  // space after the at sign
        { "ann@exa\"mple.org", false },                 // quote in the domain
        { "ann@exa;mple.org", false },
        { "\"ann\"@example.org", false },
        { "ann@example.org\n", false },                 // a line end must not reach a header
        { "ann@example.org\r\nBcc: x@y.org", false },
        { "ann\t@example.org", false },
        { "@example.org", false },
        { "ann@", false },
        { "", false },
        { "no email", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(WMEKCheckEmail(QString::fromUtf8(c.text)), c.valid) << c.text;
}
