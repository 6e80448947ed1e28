#include "WFKDialString.h"
#include "WFKModemLine.h"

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

TEST(ModemLine, WholeLinesOnlyThePartialRestWaits)
{
    QByteArray buffer("\r\nOK\r\n+CLIP: \"0612\",129\r\nRI");
    QStringList lines;
    while (const auto line = WFKTakeModemLine(buffer))
        lines << *line;
    EXPECT_EQ(lines, (QStringList{QString(), QString(), QStringLiteral("OK"), QString(), QStringLiteral("+CLIP: \"0612\",129"),
                                  QString()}));
    EXPECT_EQ(buffer, QByteArray("RI"));
    buffer.append("NG\r");
    EXPECT_EQ(WFKTakeModemLine(buffer), std::optional<QString>(QStringLiteral("RING")));
    EXPECT_TRUE(buffer.isEmpty());
}
