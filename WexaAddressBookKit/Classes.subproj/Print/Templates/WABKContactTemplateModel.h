#pragma once

#include <QString>

#include <memory>

namespace platform {
class ManagedObjectModel;
}

// The model "PrintContact" of contact print templates: the abstract
// "ContactTemplate" (name, date, paper, orientation, margins, units,
// centring), "ContactListTemplate" with its "columns" of "ListColumn",
// "ContactCardTemplate" inheriting the list template, and
// "ContactEnvelopTemplate" and "ContactLabelTemplate". The store belongs to
// the application.
std::shared_ptr<const platform::ManagedObjectModel> WABKPrintContactModel();

// The template entity of a style tag (5 cards, 4 lists, 2 envelopes, 3
// labels) and back; 0 for another entity.
QString WABKTemplateEntityForStyle(int styleTag);
int WABKStyleForTemplateEntity(const QString &entity);
