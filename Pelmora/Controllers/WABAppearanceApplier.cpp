#include "WABAppearanceApplier.h"

#include "WABServices.h"

#include "platform/foundation/UserDefaults.h"

#include <QVariant>

#include <initializer_list>
#include <vector>

namespace WABAppearanceApplier {

namespace {

using Names = std::initializer_list<const char *>;

void sendColor(Names receivers, const char *operation, const QColor &color)
{
    for (const char *name : receivers)
        WABServices::send(WABServices::findMade(QLatin1String(name)), operation, Q_ARG(QColor, color));
}

void sendColor(QObject *receiver, const char *operation, const QColor &color)
{
    WABServices::send(receiver, operation, Q_ARG(QColor, color));
}

void sendRowSize(Names receivers, const QString &code)
{
    for (const char *name : receivers)
        WABServices::send(WABServices::findMade(QLatin1String(name)), "setRowSizeForTableView", Q_ARG(QString, code));
}

void sendPlain(Names receivers, const char *operation)
{
    for (const char *name : receivers)
        WABServices::send(WABServices::findMade(QLatin1String(name)), operation);
}

QObject *property(const char *service, const char *name)
{
    QObject *owner = WABServices::find(QLatin1String(service));
    if (!owner)
        return nullptr;
    if (QObject *answer = owner->property(name).value<QObject *>())
        return answer;
    return WABServices::askObject(owner, name);
}

// The stored tint of a kind, or an invalid colour when its alternate rows are off.
QColor storedRowColor(const platform::UserDefaults &defaults, int kind)
{
    if (defaults.integerForKey(WABAppearanceSettings::alternateRowStateKey(kind)) == 0)
        return {};
    return WABAppearanceSettings::decodeRowColor(
        defaults.objectForKey(WABAppearanceSettings::alternateRowColorKey(kind)),
        WABAppearanceSettings::alternateRowBlue());
}

QColor storedDetailsColor(const platform::UserDefaults &defaults, int kind)
{
    return WABAppearanceSettings::load(defaults).detailsBackground[size_t(kind)];
}

QColor storedTodayColor(const platform::UserDefaults &defaults)
{
    return WABAppearanceSettings::load(defaults).todayColor;
}

// The font-size key as text: a stored number reads as its decimal text, an
// absent key as nothing.
QString storedRowSize(const platform::UserDefaults &defaults, int kind)
{
    return defaults.stringForKey(WABAppearanceSettings::fontSizeKey(kind));
}

// What the start sends: per message, its receivers and its value.
struct StoredMessage
{
    std::vector<const char *> receivers;
    const char *operation;
    QVariant value; // a QColor, or the row-size code as text
};

std::vector<StoredMessage> storedMessages(const platform::UserDefaults &defaults)
{
    using K = WABAppearance;
    const char *detail = "setColorForDetailView";
    const char *row = "setColorForTableView";
    const char *size = "setRowSizeForTableView";
    return {
        {{"WABAddressBookController", "WABRDVController"}, detail, storedDetailsColor(defaults, K::Contacts)},
        {{"WABRDVController", "WABAddressBookController"}, row, storedRowColor(defaults, K::Contacts)},
        {{"WABTaskLocalController", "WABMosswickController"}, detail, storedDetailsColor(defaults, K::Tasks)},
        {{"WABTaskForContactController", "WABTaskLocalController"}, row, storedRowColor(defaults, K::Tasks)},
        {{"WABProjectLocalController"}, detail, storedDetailsColor(defaults, K::Projects)},
        {{"WABEventLocalController", "WABHalvernController"}, detail, storedDetailsColor(defaults, K::Events)},
        {{"WABEventLocalController", "WABHalvernController"}, "setColorForToday", storedTodayColor(defaults)},
        {{"WABEventForContactController", "WABEventLocalController"}, row, storedRowColor(defaults, K::Events)},
        {{"WABComCenterController"}, detail, storedDetailsColor(defaults, K::Communications)},
        {{"WABComCenterResult", "WABComCenterForContactController", "WABComCenterSmartFilterController"}, row,
         storedRowColor(defaults, K::Communications)},
        {{"WABEventLocalController", "WABEventForContactController"}, size, storedRowSize(defaults, K::Events)},
        {{"WABComCenterController", "WABComCenterResult", "WABComCenterSmartFilterController",
          "WABComCenterForContactController"},
         size, storedRowSize(defaults, K::Communications)},
        {{"WABTaskLocalController", "WABTaskForContactController"}, size, storedRowSize(defaults, K::Tasks)},
        {{"WABAddressBookController"}, size, storedRowSize(defaults, K::Contacts)},
        {{"WABProjectLocalController"}, size, storedRowSize(defaults, K::Projects)},
    };
}

void sendStored(QObject *receiver, const StoredMessage &message)
{
    if (message.value.typeId() == QMetaType::QColor)
        WABServices::send(receiver, message.operation, Q_ARG(QColor, message.value.value<QColor>()));
    else
        WABServices::send(receiver, message.operation, Q_ARG(QString, message.value.toString()));
}

} // namespace

void applyStored(const platform::UserDefaults &defaults)
{
    for (const StoredMessage &message : storedMessages(defaults))
        for (const char *name : message.receivers)
            sendStored(WABServices::findMade(QLatin1String(name)), message);
}

void applyStoredTo(QObject *receiver, const QString &name, const platform::UserDefaults &defaults)
{
    for (const StoredMessage &message : storedMessages(defaults))
        for (const char *each : message.receivers)
            if (name == QLatin1String(each))
                sendStored(receiver, message);
}

void applySaved(const WABAppearance &a, const std::array<bool, 5> &widthChanged,
                const platform::UserDefaults &defaults)
{
    using K = WABAppearance;
    if (widthChanged[K::Contacts])
        sendPlain({"WABAddressBookController", "WABRDVController", "WABPJController", "WABTrashController"},
                  "updateDetailsViewWidth");
    if (widthChanged[K::Tasks])
        sendPlain({"WABTaskLocalController", "WABMosswickController", "WABTrashTaskController"},
                  "updateDetailsViewWidth");
    if (widthChanged[K::Projects])
        sendPlain({"WABProjectLocalController"}, "updateDetailsViewWidth");
    if (widthChanged[K::Communications])
        sendPlain({"WABComCenterController"}, "updateDetailsViewWidth");
    if (widthChanged[K::Events])
        sendPlain({"WABEventLocalController", "WABHalvernController", "WABTrashEventController"},
                  "updateDetailsViewWidth");

    // The covers show what the mode now stored asks for, from this reload on.
    WABServices::send(WABServices::findMade(QStringLiteral("WABAddressBookController")), "setCoverDisplayMode",
                      Q_ARG(int, int(defaults.integerForKey(QStringLiteral("3.6_ContactCoverFlowMode")))));
    sendPlain({"WABAddressBookController"}, "reloadCoverFlowView");

    const auto rowColor = [&a](int kind) { return a.alternateRows[size_t(kind)] ? a.alternateColor[size_t(kind)] : QColor(); };
    const Names contactLists{"WABAddressBookController", "WABRDVController", "WABPJController", "WABTrashController"};
    sendColor(contactLists, "setColorForTableView", rowColor(K::Contacts));
    sendColor(contactLists, "setColorForDetailView", a.detailsBackground[K::Contacts]);
    sendColor({"WABProjectLocalController"}, "setColorForDetailView", a.detailsBackground[K::Projects]);
    sendColor({"WABTaskForContactController", "WABTaskLocalController", "WABMosswickController",
               "WABTrashTaskController"},
              "setColorForTableView", rowColor(K::Tasks));
    // Tasks and events take their details colour at once too, like the other kinds.
    sendColor({"WABTaskLocalController", "WABMosswickController"}, "setColorForDetailView",
              a.detailsBackground[K::Tasks]);
    sendColor({"WABEventForContactController", "WABEventLocalController", "WABHalvernController",
               "WABTrashEventController"},
              "setColorForTableView", rowColor(K::Events));
    sendColor({"WABEventLocalController", "WABHalvernController"}, "setColorForDetailView",
              a.detailsBackground[K::Events]);
    sendColor({"WABEventLocalController", "WABHalvernController"}, "setColorForToday", storedTodayColor(defaults));
    const QColor comColor = rowColor(K::Communications);
    sendColor(property("WABComCenterController", "resultController"), "setColorForTableView", comColor);
    sendColor(property("WABComCenterController", "smartFilterController"), "setColorForTableView", comColor);
    sendColor(property("WABAddressBookController", "com4ContactController"), "setColorForTableView", comColor);
    sendColor({"WABComCenterController"}, "setColorForDetailView", a.detailsBackground[K::Communications]);

    const auto code = [&a](int kind) { return QString::number(a.fontSize[size_t(kind)]); };
    sendRowSize({"WABTaskLocalController", "WABMosswickController", "WABTaskForContactController",
                 "WABTrashTaskController"},
                code(K::Tasks));
    sendRowSize({"WABEventLocalController", "WABHalvernController", "WABEventForContactController",
                 "WABTrashEventController"},
                code(K::Events));
    sendRowSize({"WABComCenterController"}, code(K::Communications));
    sendRowSize({"WABAddressBookController", "WABRDVController", "WABPJController"}, code(K::Contacts));
    sendRowSize({"WABProjectLocalController"}, code(K::Projects));
}

} // namespace WABAppearanceApplier
