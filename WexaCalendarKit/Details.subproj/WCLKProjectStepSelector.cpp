#include "WCLKProjectStepSelector.h"

#include "WCLKDetailsView.h"
#include "WCLKDocumentProtocol.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKRowView.h"

namespace {

const QString kProjectRowKey = QStringLiteral("ProjectEdited");

} // namespace

std::unique_ptr<WCLKProjectStepSelector> WCLKProjectStepSelector::showInInspector(WCLKDetailsView *inspector,
                                                                                  WCLKDocumentProtocol *document,
                                                                                  QObject *record)
{
    if (!inspector || !document || !document->shouldAllowProjects())
        return nullptr;
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(inspector->viewForKey(kProjectRowKey));
    auto *row = qobject_cast<WTKRowView *>(inspector->rowForKey(kProjectRowKey));
    if (!popUp || !row)
        return nullptr;
    std::unique_ptr<WCLKProjectStepSelector> selector = document->createProjectStepSelector(record);
    if (!selector)
        return nullptr;
    selector->setPopUpButton(popUp);
    row->setMustBeHidden(false);
    inspector->detailsView()->adjustSubviews();
    return selector;
}

void WCLKProjectStepSelector::hideInInspector(WCLKDetailsView *inspector)
{
    if (auto *row = inspector ? qobject_cast<WTKRowView *>(inspector->rowForKey(kProjectRowKey)) : nullptr) {
        row->setMustBeHidden(true);
        inspector->detailsView()->adjustSubviews();
    }
}
