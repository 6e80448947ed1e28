#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace platform {

// Converts a model value into what a control shows and, when it allows,
// back. Transformers are found by name (the names bindings carry); a name
// that is not registered finds nothing and the binding passes values through.
//
// A transformer may keep state between the two directions (a date split into
// fields is rebuilt from the date it last split), so bindings that need their
// own state register a factory rather than one shared instance.
class ValueTransformer
{
public:
    virtual ~ValueTransformer();

    virtual QVariant transformedValue(const QVariant &value) const = 0;
    virtual bool allowsReverseTransformation() const { return false; }
    // Only asked when allowsReverseTransformation() answers true.
    virtual QVariant reverseTransformedValue(const QVariant &value) const { return value; }

    // Registers one shared instance under the name, replacing what was there;
    // a null transformer removes the name.
    static void setValueTransformerForName(std::shared_ptr<ValueTransformer> transformer,
                                           const QString &name);
    // Registers a factory: every lookup of the name makes a fresh transformer.
    using Factory = std::shared_ptr<ValueTransformer> (*)();
    static void setValueTransformerFactoryForName(Factory factory, const QString &name);

    // The transformer registered under the name; null when there is none.
    static std::shared_ptr<ValueTransformer> valueTransformerForName(const QString &name);
    static QStringList valueTransformerNames();
};

} // namespace platform
