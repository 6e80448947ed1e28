#include "WexaCalendarKit.h"

#include "platform/ui/ValueTransformer.h"

#include <gtest/gtest.h>

TEST(TransformersTest, DetachedMarkOnlyForDetachedOccurrences)
{
    WexaCalendarKitInitialize();
    const auto detached
        = platform::ValueTransformer::valueTransformerForName("WCLKIsRecurrenceDetachedValueTransformer");
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->transformedValue(true).toString(), "(detached)");
    for (const QVariant &value : {QVariant(false), QVariant(), QVariant(0)})
        EXPECT_FALSE(detached->transformedValue(value).isValid()) << value.typeName();
    EXPECT_FALSE(detached->allowsReverseTransformation());
}
