#include "WABKCardLogic.h"

namespace WABKCardLogic {

QRect editionWindowFrame(const QRect &window, const QSize &editionView, int topBarHeight, int mainViewX)
{
    return QRect(window.topLeft(), QSize(editionView.width() + 2 * mainViewX,
                                         topBarHeight + editionView.height() + kEditionBottomMargin));
}

QRect restoredWindowFrame(const QRect &window, const QSize &savedSize)
{
    return QRect(window.topLeft(), savedSize);
}

QRect adjustedDetailsFrame(const QRect &detailsFrame, const QSize &pane, bool stripVisible)
{
    const int height = stripVisible ? pane.height() - kPresenceBand : pane.height();
    return QRect(detailsFrame.x(), 0, detailsFrame.width(), qMax(0, height));
}

CloseAction closeAction(bool documentEdited, bool dontWarnDefault)
{
    if (!documentEdited)
        return CloseAction::Close;
    return dontWarnDefault ? CloseAction::SaveAndClose : CloseAction::Ask;
}

PromptOutcome promptOutcome(int button)
{
    switch (PromptAnswer(button)) {
    case PromptAnswer::Save:
        return {true, true, true};
    case PromptAnswer::DontSave:
        return {false, true, true};
    case PromptAnswer::Cancel:
        break;
    }
    return {};
}

bool isCommandEnabled(CardCommand command, const CardState &state)
{
    switch (command) {
    case CardCommand::Save:
        return state.editing && state.documentEdited;
    case CardCommand::Edit:
        return !state.editing && !state.readOnly && state.delegateAllowsEdit;
    case CardCommand::Dial:
        return state.phoneCount > 0;
    case CardCommand::SendMail:
        return state.emailCount > 0;
    case CardCommand::MarkWithLabel:
        return !state.readOnly;
    case CardCommand::Other:
        return true;
    }
    return true;
}

CardCommand commandForSelector(const QByteArray &selector)
{
    if (selector == "saveDocument:")
        return CardCommand::Save;
    if (selector == "editContact:" || selector == "edit:")
        return CardCommand::Edit;
    if (selector == "dial:")
        return CardCommand::Dial;
    if (selector == "sendMailTo:")
        return CardCommand::SendMail;
    if (selector == "markContactWithLabelActivated:")
        return CardCommand::MarkWithLabel;
    return CardCommand::Other;
}

double constrainedDividerPosition(double proposed, double splitWidth)
{
    return qMax(double(kDividerMinimum), qMin(proposed, splitWidth - kDividerRightMargin));
}

} // namespace WABKCardLogic
