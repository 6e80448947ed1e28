#include "WexaCalendarKit.h"

#include "WBRKTypeTokens.h"
#include "WCLKTypeImages.h"

#include <QImage>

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

TEST(TransformersTest, TypeImageOfTheBaseType)
{
    WexaCalendarKitInitialize();
    const auto images = platform::ValueTransformer::valueTransformerForName("WCLKImageTypeValueTransformer");
    ASSERT_NE(images, nullptr);
    const QList<std::pair<QString, const char *>> cases = {
        {kWBRKTypePhoneCall, "TypePhoneCall"},
        {kWBRKTypeFaxInvoice + QStringLiteral("Supplier"), "TypeFaxInvoice"}, // a user's label after the token
        {kWBRKTypeFax, "TypeFax"},
        {kWBRKTypeNoneCurrency, "TypeNoneDollar"},
        {kWBRKTypeDocument, "TypeDoc"},
        {kWBRKTypeAllDay, "TypeAllDay"},
        {QStringLiteral("Lunch"), "TypeNone"}, // no token
        {QString(), "TypeNone"},
    };
    for (const auto &[value, name] : cases) {
        EXPECT_EQ(WCLKTypeImages::nameForType(value), QLatin1String(name)) << qPrintable(value);
        const QImage image = images->transformedValue(value).value<QImage>();
        ASSERT_EQ(image.size(), QSize(16, 16)) << name;
        EXPECT_EQ(image, WCLKTypeImages::image(QString::fromLatin1(name))) << name;
    }
    // Every named picture is drawn, and families differ in colour.
    for (const QString &name : WCLKTypeImages::names())
        EXPECT_FALSE(WCLKTypeImages::image(name).isNull()) << qPrintable(name);
    EXPECT_EQ(WCLKTypeImages::names().size(), 25);
    EXPECT_NE(WCLKTypeImages::image(QStringLiteral("TypePhoneCall")).pixelColor(3, 8),
              WCLKTypeImages::image(QStringLiteral("TypeFax")).pixelColor(3, 8));
    EXPECT_TRUE(WCLKTypeImages::image(QStringLiteral("TypeUnknown")).isNull());
}
