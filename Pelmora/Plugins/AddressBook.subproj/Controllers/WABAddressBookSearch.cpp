// The contact list's search: narrows the listed contacts of the selected
// node to those holding the typed words and remembers the text on the node.

#include "WABAddressBookController.h"

#include "WABAddressBookGroupController.h"
#include "WABContactSearch.h"
#include "WABContactTableModel.h"
#include "WABGroupOvDelegate.h"
#include "WABKPersonTextCache.h"
#include "WABSmartGroup.h"

#include "WABContactTableView.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageFlowView.h"

#include <QLabel>
#include <QVariant>

void WABAddressBookController::searchActivated(QObject *sender)
{
    QString text;
    if (sender) {
        const QVariant value = sender->property("stringValue").isValid() ? sender->property("stringValue")
                                                                        : sender->property("text");
        text = value.toString();
    }
    search(text);
}

QString WABAddressBookController::searchFoundText() const { return m_searchFound; }

void WABAddressBookController::search(const QString &typed)
{
    m_searchFound.clear();
    const QList<WCKPersonPtr> selectedBefore = selectedObjects();
    const QList<WCKPersonPtr> shownBefore = m_displayedContacts;
    auto &settings = platform::UserDefaults::standardUserDefaults();
    WABContactSearch::Options options;
    options.allWords = settings.integerForKey(QStringLiteral("WABContactControllerSearchFieldSyntaxTag")) != 0;
    options.caseSensitive = settings.boolForKey(QStringLiteral("WABContactControllerSearchFieldIsCaseSensitive"));
    const QString text = WABContactSearch::cleanText(typed);

    const WFKNodePtr node = m_groupController->selectedGroupNode();
    const QString uid = m_groupController->selectedGroupUID();
    QString stored = text;
    if (text.isEmpty()) {
        m_displayedContacts = fullListOfSelectedNode();
    } else {
        const QString previous = node ? node->nodeData().toMap().value(QStringLiteral("Search")).toString() : QString();
        const bool refinement = WABContactSearch::isRefinement(
            text, previous, options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        QString rest = text;
        if (refinement) {
            const int removed = WABContactSearch::previousTextOccurrences(text, previous);
            if (removed != 1)
                qInfo("WABAddressBookController,searchActivated: there must be a problem with searching because we "
                      "replaced occurences of string not 1 time but %d times!",
                      removed);
            rest = WABContactSearch::restAfter(text, previous);
        }
        QList<WCKPersonPtr> candidates;
        if (refinement && (options.allWords || !rest.contains(QLatin1Char(' '))))
            candidates = m_displayedContacts;
        else if (uid == WABGroupTree::importGroupUid)
            qInfo("Can not make a search on a special group for the moment !!");
        else
            candidates = fullListOfSelectedNode();
        const WABContactSearch::Words words = WABContactSearch::splitWords(text);
        stored = words.storedText;
        m_displayedContacts = WABContactSearch::filter(candidates, words.words, options, *m_texts);
        m_searchFound = QStringLiteral("%1 %2").arg(m_displayedContacts.size())
                            .arg(platform::localizedString(QStringLiteral("contact(s) found"), QStringLiteral("ABStrings")));
    }
    if (m_searchFoundField)
        m_searchFoundField->setText(m_searchFound);

    // A keystroke that keeps every listed person (the list itself comes
    // back) leaves the rows as they are.
    if (m_displayedContacts.constData() != shownBefore.constData() || m_displayedContacts.size() != shownBefore.size())
        reloadViews();
    const bool cover = isCoverFlowShown();
    if (m_tableView) {
        if (m_displayedContacts.size() == 1) {
            if (selectedBefore.size() == 1 && selectedBefore.first() != m_displayedContacts.first())
                m_tableView->clearSelection();
            m_tableView->selectRowIndexes({0}, false);
            if (cover && m_coverFlow)
                m_coverFlow->setSelectedIndex(0);
        } else {
            QList<WCKPersonPtr> kept;
            for (const WCKPersonPtr &person : selectedBefore)
                if (m_displayedContacts.contains(person))
                    kept << person;
            if (kept.isEmpty()) {
                if (cover) {
                    if (m_coverFlow)
                        m_coverFlow->setSelectedIndex(0);
                    m_tableView->selectRowIndexes({0}, false);
                    tableViewSelectionDidChange();
                } else {
                    m_tableView->clearSelection();
                }
            } else if (cover) {
                selectContacts({kept.first()});
                tableViewSelectionDidChange();
            } else {
                selectContacts(kept, false);
            }
        }
    }
    if (node)
        if (QVariantMap *data = node->mutableDataMap()) {
            data->insert(QStringLiteral("Search"), stored);
            m_groupController->outlineModel()->nodeChanged(node);
        }
    Q_EMIT displayedContactsChanged();
}
