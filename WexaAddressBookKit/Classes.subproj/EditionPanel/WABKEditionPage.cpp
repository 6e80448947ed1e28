#include "WABKEditionPage.h"


#include <array>

namespace {

std::array<WABKEditionPageFactory, WABKEditionSlotCount> &factories()
{
    static std::array<WABKEditionPageFactory, WABKEditionSlotCount> table;
    return table;
}

} // namespace

int wabkEditionPageIndexOfSlot(WABKEditionSlot slot)
{
    switch (slot) {
    case WABKEditionSlot::Chat:
    case WABKEditionSlot::URLs:
        return 4;
    case WABKEditionSlot::Dates:
        return 5;
    case WABKEditionSlot::People:
        return 6;
    case WABKEditionSlot::Note:
        return 7;
    case WABKEditionSlot::Custom:
        return 8;
    }
    return -1;
}

QString wabkEditionSlotIdentifier(WABKEditionSlot slot)
{
    switch (slot) {
    case WABKEditionSlot::Chat:
        return QStringLiteral("chat");
    case WABKEditionSlot::URLs:
        return QStringLiteral("urls");
    case WABKEditionSlot::Dates:
        return QStringLiteral("dates");
    case WABKEditionSlot::People:
        return QStringLiteral("people");
    case WABKEditionSlot::Note:
        return QStringLiteral("note");
    case WABKEditionSlot::Custom:
        return QStringLiteral("custom");
    }
    return {};
}

WABKEditionPage::WABKEditionPage(QObject *parent) : QObject(parent) {}

WABKEditionPage::~WABKEditionPage() = default;

void WABKEditionPage::markEdited()
{
    Q_EMIT edited();
}

void WABKEditionPageRegistry::registerPage(WABKEditionSlot slot, WABKEditionPageFactory factory)
{
    factories()[size_t(slot)] = std::move(factory);
}

bool WABKEditionPageRegistry::hasPage(WABKEditionSlot slot)
{
    return bool(factories()[size_t(slot)]);
}

WABKEditionPageFactory WABKEditionPageRegistry::factory(WABKEditionSlot slot)
{
    return factories()[size_t(slot)];
}

std::unique_ptr<WABKEditionPage> WABKEditionPageRegistry::createPage(WABKEditionSlot slot)
{
    const auto &factory = factories()[size_t(slot)];
    return factory ? factory() : nullptr;
}
