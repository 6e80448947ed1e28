#include "WABKDetailsAccessors.h"

#include "WABKAddressesSetRowView.h"
#include "WABKContactSetRows.h"
#include "WABKDatesSetRowView.h"
#include "WABKIMSetRowView.h"
#include "WABKIdentityRowView.h"

#include "WTKDetailsView.h"

namespace WABKDetailsAccessors {

namespace {

template<typename Row>
Row *append(WTKDetailsView *view, int height = 1)
{
    auto *row = new Row(QRect(0, 0, view->width(), height));
    view->addRow(row);
    return row;
}

} // namespace

WABKEmailsSetRowView *addEmailsSetRowView(WTKDetailsView *view) { return append<WABKEmailsSetRowView>(view); }
WABKPhonesSetRowView *addPhonesSetRowView(WTKDetailsView *view) { return append<WABKPhonesSetRowView>(view); }
WABKAddressesSetRowView *addAddressesSetRowView(WTKDetailsView *view) { return append<WABKAddressesSetRowView>(view); }
WABKDatesSetRowView *addDatesSetRowView(WTKDetailsView *view) { return append<WABKDatesSetRowView>(view); }
WABKNamesSetRowView *addNamesSetRowView(WTKDetailsView *view) { return append<WABKNamesSetRowView>(view); }
WABKURLSetRowView *addURLSetRowView(WTKDetailsView *view) { return append<WABKURLSetRowView>(view); }
WABKCustomValueSetRowView *addCustomValueSetRowView(WTKDetailsView *view)
{
    return append<WABKCustomValueSetRowView>(view);
}
WABKIMSetRowView *addIMSetRowView(WTKDetailsView *view) { return append<WABKIMSetRowView>(view); }
WABKIdentityRowView *addPersonIdentityRowView(WTKDetailsView *view) { return append<WABKIdentityRowView>(view, 75); }

} // namespace WABKDetailsAccessors
