// The one-walk index of a component's properties against libical's own look-up.

#include "WBRKIcalPropertyIndex.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <memory>

// Every kind answers the property libical finds first: repeated kinds their
// first one, X- properties the first of any name, absent kinds nothing, and
// a kind no index slot holds still through libical.
TEST(IcalPropertyIndexTest, AnswersTheFirstPropertyOfEachKindAsLibicalDoes)
{
    icalerror_set_errors_are_fatal(0);
    const std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)> event(icalparser_parse_string("BEGIN:VEVENT\r\n"
                                                  "UID:one\r\n"
                                                  "X-TYPE2:first\r\n"
                                                  "EXDATE:20300102T080000Z\r\n"
                                                  "SUMMARY:Plan\r\n"
                                                  "X-ALLDAY:0\r\n"
                                                  "EXDATE:20300103T080000Z\r\n"
                                                  "DTSTART:20300101T080000Z\r\n"
                                                  "ATTENDEE:mailto:a@example.com\r\n"
                                                  "ATTENDEE:mailto:b@example.com\r\n"
                                                  "END:VEVENT\r\n"),
        &icalcomponent_free);
    ASSERT_TRUE(event);
    const WBRKIcalPropertyIndex index(event.get());
    EXPECT_EQ(index.component(), event.get());
    // Past the last kind too: those answer nothing either way.
    for (int k = ICAL_ANY_PROPERTY; k < 160; ++k) {
        const auto kind = icalproperty_kind(k);
        EXPECT_EQ(index.first(kind), icalcomponent_get_first_property(event.get(), kind)) << "kind " << k;
    }
    // Spot checks that the comparison above is not between two wrong answers.
    icalproperty *exdate = index.first(ICAL_EXDATE_PROPERTY);
    ASSERT_TRUE(exdate);
    EXPECT_EQ(icaltime_as_timet(icalproperty_get_exdate(exdate)),
              icaltime_as_timet(icaltime_from_string("20300102T080000Z")));
    ASSERT_TRUE(index.first(ICAL_X_PROPERTY));
    EXPECT_STREQ(icalproperty_get_x_name(index.first(ICAL_X_PROPERTY)), "X-TYPE2");
    EXPECT_EQ(index.first(ICAL_RRULE_PROPERTY), nullptr);

    const WBRKIcalPropertyIndex none(nullptr);
    EXPECT_EQ(none.first(ICAL_UID_PROPERTY), nullptr);
    EXPECT_EQ(none.first(ICAL_ANY_PROPERTY), nullptr);
}
