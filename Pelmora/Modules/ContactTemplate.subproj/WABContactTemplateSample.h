#pragma once

#include "WCKPerson.h"

// The sample person of the template pane's preview: every name and company
// field holds its own property name, and each group has an entry or two, so
// that every row a template can show has something to show.
namespace WABContactTemplateSample {

WCKPersonPtr examplePerson();

} // namespace WABContactTemplateSample
