// The message editor's own merge keys, replaced in one pass.

#include "WMEKMerge.h"

#include <gtest/gtest.h>

namespace {

TEST(MergeKeys, ReplacedOnceEachAndUnknownKeysKept)
{
    WMEKMerge::Values values;
    values.to = QStringLiteral("${email.subject}"); // looks like a key: stays as typed
    values.fromName = QStringLiteral("Ann <b>x</b>");
    values.from = QStringLiteral("ann@x.org");
    values.subject = QStringLiteral("Hi");
    const struct
    {
        const char *text;
        WMEKMerge::Part part;
        const char *merged;
    } cases[] = {
        { "${email.to}/${email.subject}", WMEKMerge::Part::TextBody, "${email.subject}/Hi" },
        { "${email.fromname} <${email.from}>", WMEKMerge::Part::TextBody, "Ann <b>x</b> <ann@x.org>" },
        { "${email.fromname}", WMEKMerge::Part::HtmlBody, "Ann &lt;b&gt;x&lt;/b&gt;" },
        { "${contact.firstName} ${email.from", WMEKMerge::Part::Subject, "${contact.firstName} ${email.from" },
        { "${a ${email.from}}", WMEKMerge::Part::TextBody, "${a ann@x.org}" },
        { "$${email.subject}{}", WMEKMerge::Part::TextBody, "$Hi{}" },
        // No reply status: the status keys stay.
        { "${event.me.attendee.status}", WMEKMerge::Part::TextBody, "${event.me.attendee.status}" },
        { "", WMEKMerge::Part::TextBody, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WMEKMerge::replaceKeys(QString::fromUtf8(c.text), c.part, values), QString::fromUtf8(c.merged)) << c.text;

    values.replyStatus = QStringLiteral("ACCEPTED");
    EXPECT_EQ(WMEKMerge::replaceKeys(QStringLiteral("${task.me.attendee.status},${event.me.attendee.status}"),
                                     WMEKMerge::Part::TextBody, values),
              QStringLiteral("ACCEPTED,ACCEPTED"));
}

} // namespace
