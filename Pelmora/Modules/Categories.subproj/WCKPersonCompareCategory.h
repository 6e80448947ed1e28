#pragma once

class WABCategoryController;
class WCKPerson;

// Orders two persons by their primary category (as a contact category, so
// a category not allowed for contacts counts as "No Category") in the
// categories' order; persons of one category by unique id. <0, 0 or >0.
int WCKPersonCompareCategory(const WABCategoryController &store, const WCKPerson &a, const WCKPerson &b);
// The same over the program's category store.
int WCKPersonCompareCategory(const WCKPerson &a, const WCKPerson &b);
