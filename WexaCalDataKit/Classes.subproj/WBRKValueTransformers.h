#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The value transformers of the calendar views: plain functions registered
// by name, each turning a stored value (status or role code, star count,
// type token, rule text, alarm trigger, organizer...) into its display
// value, and three of them back. The binder of the views looks them up by
// name.
class WBRKValueTransformers
{
public:
    using Function = std::function<QVariant(const QVariant &)>;
    struct Transformer {
        Function forward;
        Function reverse; // empty when the transformer is one-way
    };

    // Registers the library's transformers under their names
    // ("WBRKStatusValueTransformer", ...); calling it again does nothing.
    static void registerAll();
    static void registerTransformer(const QString &name, Transformer transformer);
    static std::optional<Transformer> transformer(const QString &name);
    static QStringList names();

    // Invalid QVariant for an unknown name or a one-way transformer's reverse.
    static QVariant transformedValue(const QString &name, const QVariant &value);
    static QVariant reverseTransformedValue(const QString &name, const QVariant &value);
    static bool allowsReverseTransformation(const QString &name);

    // How WBRKOrganizerValueTransformer finds the display name of the
    // contact with a given unique id; without it such organizers show nothing.
    static void setContactDisplayNameLookup(std::function<QString(const QString &)> lookup);

    // The moment WBRKWarningDateValueTransformer compares a due date with;
    // the current time when unset (tests pin it).
    static void setClock(std::function<QDateTime()> clock);
};
