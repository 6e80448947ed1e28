#pragma once

#include <QString>
#include <QVariantList>

#include <memory>

// The choice lists of the calendar pop-up menus. Entries are maps:
// {"value": code, "displayValue": label} for codes, {"label": token,
// "displayLabel": name} for types, {"name", "displayName"} for time zones.
//
// A filled-once list (statuses, participation) adds its entries to its
// content the first time it is asked and from then on answers its content; a
// default-when-empty list (roles, types, time zones) answers its content, or
// its default entries while the content is empty.
class WBRKChoiceList
{
public:
    enum class Kind { TaskPartStatus, EventPartStatus, TaskStatus, EventStatus, Role, Type, TimeZone };

    explicit WBRKChoiceList(Kind kind);
    ~WBRKChoiceList();
    WBRKChoiceList(const WBRKChoiceList &) = delete;
    WBRKChoiceList &operator=(const WBRKChoiceList &) = delete;

    // The list of a controller name ("WBRKEventStatusArrayController", ...);
    // null for an unknown name.
    static std::unique_ptr<WBRKChoiceList> named(const QString &controllerName);

    Kind kind() const;
    QVariantList content() const;
    void setContent(const QVariantList &content);
    QVariantList arrangedObjects();

    // The entries of a kind, in menu order.
    static QVariantList defaultEntries(Kind kind);
    // A code entry: {"value": code, "displayValue": its label}.
    static QVariantMap codeEntry(int code);

private:
    class Private;
    std::unique_ptr<Private> d;
};
