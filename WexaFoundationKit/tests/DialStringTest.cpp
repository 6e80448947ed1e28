#include "WFKDialString.h"

#include <gtest/gtest.h>

TEST(DialString, KeepsOnlyDiallingCharacters)
{
    const struct
    {
        const char *number;
        const char *dialable;
    } cases[] = {
        {"+33 (0)1 23-45.67", "+3301234567"},
        {"12\r;ATH", "12"},          // a second command cannot ride along
        {"*31#0612,,345p9w8", "*31#0612,,345p9w8"},
        {"\"; ATZ\n", ""},
        {"０１２", ""},               // full-width digits are not dialling characters
    };
    for (const auto &c : cases)
        EXPECT_EQ(WFKDialableNumber(QString::fromUtf8(c.number)), QString::fromLatin1(c.dialable)) << c.number;
}
