// Renaming parameters the parser refuses: names only, never the words of a
// value.

#include "WBRKIcsParameters.h"

#include <gtest/gtest.h>

namespace {

QString renamedStatus(const QString &text)
{
    return WBRKRenamedParameters(text, {{QLatin1StringView("SCHEDULE-STATUS="), QLatin1StringView("X-SCHEDULE-STATUS=")},
                                        {QLatin1StringView("CHARSET="), QLatin1StringView("ENCODING="), Qt::CaseInsensitive}});
}

} // namespace

TEST(IcsParameters, OnlyParameterNamesAreRenamed)
{
    struct Case {
        const char *what;
        const char *text;
        const char *renamed;
    } cases[] = {
        {"a parameter", "ATTENDEE;SCHEDULE-STATUS=1.2:mailto:a@example.org\r\n",
         "ATTENDEE;X-SCHEDULE-STATUS=1.2:mailto:a@example.org\r\n"},
        {"the extension already", "ATTENDEE;X-SCHEDULE-STATUS=1.2:mailto:a@example.org\r\n",
         "ATTENDEE;X-SCHEDULE-STATUS=1.2:mailto:a@example.org\r\n"},
        {"words of a value", "DESCRIPTION:set ;SCHEDULE-STATUS=2.0 and CHARSET=utf-8\r\n",
         "DESCRIPTION:set ;SCHEDULE-STATUS=2.0 and CHARSET=utf-8\r\n"},
        {"inside a quoted parameter value", "ATTENDEE;CN=\"x;SCHEDULE-STATUS=1\";SCHEDULE-STATUS=2:mailto:a@b\n",
         "ATTENDEE;CN=\"x;SCHEDULE-STATUS=1\";X-SCHEDULE-STATUS=2:mailto:a@b\n"},
        {"a folded line goes on", "ATTENDEE;CN=Ann\r\n ;SCHEDULE-STATUS=1.1:mailto:a@b\r\nSUMMARY:;CHARSET=x\r\n",
         "ATTENDEE;CN=Ann\r\n ;X-SCHEDULE-STATUS=1.1:mailto:a@b\r\nSUMMARY:;CHARSET=x\r\n"},
        {"any case where asked", "SUMMARY;charset=ISO-8859-1:Caf\xc3\xa9\n", "SUMMARY;ENCODING=ISO-8859-1:Caf\xc3\xa9\n"},
        {"the case where not", "ATTENDEE;schedule-status=1:mailto:a@b\n", "ATTENDEE;schedule-status=1:mailto:a@b\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(renamedStatus(QString::fromUtf8(c.text)), QString::fromUtf8(c.renamed)) << c.what;
}
