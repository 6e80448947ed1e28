#include "platform/ui/ValueTransformer.h"

#include <gtest/gtest.h>

using platform::ValueTransformer;

namespace {

class Doubler : public ValueTransformer
{
public:
    QVariant transformedValue(const QVariant &v) const override { return v.toInt() * 2; }
    bool allowsReverseTransformation() const override { return true; }
    QVariant reverseTransformedValue(const QVariant &v) const override { return v.toInt() / 2; }
};

// Keeps the last value it saw, as the date-splitting transformers do.
class Remembering : public ValueTransformer
{
public:
    mutable QVariant last;
    QVariant transformedValue(const QVariant &v) const override
    {
        last = v;
        return v;
    }
};

std::shared_ptr<ValueTransformer> makeRemembering() { return std::make_shared<Remembering>(); }

} // namespace

TEST(ValueTransformerRegistry, SharedInstancesFactoriesAndRemoval)
{
    EXPECT_EQ(ValueTransformer::valueTransformerForName(QStringLiteral("TestNothing")), nullptr);

    auto doubler = std::make_shared<Doubler>();
    ValueTransformer::setValueTransformerForName(doubler, QStringLiteral("TestDoubler"));
    auto found = ValueTransformer::valueTransformerForName(QStringLiteral("TestDoubler"));
    EXPECT_EQ(found, doubler);
    EXPECT_EQ(found->transformedValue(21).toInt(), 42);
    EXPECT_EQ(found->reverseTransformedValue(42).toInt(), 21);

    ValueTransformer::setValueTransformerFactoryForName(&makeRemembering, QStringLiteral("TestRemembering"));
    auto a = ValueTransformer::valueTransformerForName(QStringLiteral("TestRemembering"));
    auto b = ValueTransformer::valueTransformerForName(QStringLiteral("TestRemembering"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b) << "each binding gets a transformer of its own";
    a->transformedValue(1);
    EXPECT_FALSE(static_cast<Remembering *>(b.get())->last.isValid());

    EXPECT_TRUE(ValueTransformer::valueTransformerNames().contains(QStringLiteral("TestDoubler")));
    ValueTransformer::setValueTransformerForName(nullptr, QStringLiteral("TestDoubler"));
    ValueTransformer::setValueTransformerFactoryForName(nullptr, QStringLiteral("TestRemembering"));
    EXPECT_EQ(ValueTransformer::valueTransformerForName(QStringLiteral("TestDoubler")), nullptr);
    EXPECT_EQ(ValueTransformer::valueTransformerForName(QStringLiteral("TestRemembering")), nullptr);
}
