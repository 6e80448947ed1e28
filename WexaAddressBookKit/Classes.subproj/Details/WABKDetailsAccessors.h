#pragma once

// The contact rows' factories on the toolkit inspector: each makes the row
// as wide as the inspector and one point high (the identity row 75), appends
// it as the last row, lays the inspector out and returns the row, which the
// inspector owns.

class WTKDetailsView;
class WABKEmailsSetRowView;
class WABKPhonesSetRowView;
class WABKAddressesSetRowView;
class WABKDatesSetRowView;
class WABKNamesSetRowView;
class WABKURLSetRowView;
class WABKCustomValueSetRowView;
class WABKIMSetRowView;
class WABKIdentityRowView;

namespace WABKDetailsAccessors {

WABKEmailsSetRowView *addEmailsSetRowView(WTKDetailsView *view);
WABKPhonesSetRowView *addPhonesSetRowView(WTKDetailsView *view);
WABKAddressesSetRowView *addAddressesSetRowView(WTKDetailsView *view);
WABKDatesSetRowView *addDatesSetRowView(WTKDetailsView *view);
WABKNamesSetRowView *addNamesSetRowView(WTKDetailsView *view);
WABKURLSetRowView *addURLSetRowView(WTKDetailsView *view);
WABKCustomValueSetRowView *addCustomValueSetRowView(WTKDetailsView *view);
WABKIMSetRowView *addIMSetRowView(WTKDetailsView *view);
WABKIdentityRowView *addPersonIdentityRowView(WTKDetailsView *view);

} // namespace WABKDetailsAccessors
