#include "WTKTokenField.h"

#include "platform/foundation/KeyValueCoding.h"

WTKTokenFieldDelegate::~WTKTokenFieldDelegate() = default;
void WTKTokenFieldDelegate::tokenFieldSelectionWillChange(WTKTokenField *) {}
void WTKTokenFieldDelegate::tokenFieldSelectionDidChange(WTKTokenField *) {}

WTKTokenField::WTKTokenField(QWidget *parent) : platform::TokenField(parent) {}
WTKTokenField::~WTKTokenField() = default;

void WTKTokenField::selectionWillChangeEvent()
{
    if (m_delegate)
        m_delegate->tokenFieldSelectionWillChange(this);
    platform::TokenField::selectionWillChangeEvent();
}

void WTKTokenField::selectionDidChangeEvent()
{
    if (m_trackingDidChange)
        markSelectedObjects();
    platform::TokenField::selectionDidChangeEvent();
    if (m_delegate)
        m_delegate->tokenFieldSelectionDidChange(this);
}

void WTKTokenField::markSelectedObjects()
{
    const QList<qsizetype> selected = selectedTokens();
    for (qsizetype i = 0; i < tokenCount(); ++i) {
        QVariant object = representedObject(i);
        platform::setValueForKey(object, false, QStringLiteral("selected"));
        if (selected.contains(i))
            platform::setValueForKey(object, true, QStringLiteral("selected"));
        // Maps are values: the marked copy goes back into the token.
        if (object.typeId() == QMetaType::QVariantMap)
            setRepresentedObject(i, object);
    }
}
