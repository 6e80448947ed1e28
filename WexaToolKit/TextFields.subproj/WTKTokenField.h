#pragma once

#include "platform/ui/TokenField.h"

class WTKTokenField;

// What a token field tells its owner around a selection change; both are
// optional (the defaults do nothing).
class WTKTokenFieldDelegate
{
public:
    virtual ~WTKTokenFieldDelegate();
    virtual void tokenFieldSelectionWillChange(WTKTokenField *field);
    virtual void tokenFieldSelectionDidChange(WTKTokenField *field);
};

// A token field that tells its delegate before and after its selection
// changes and, while tracking is on, marks the represented objects of the
// tokens: the key "selected" is set to false on every token's object, then
// to true on the selected ones (key-value coding).
class WTKTokenField : public platform::TokenField
{
    Q_OBJECT

public:
    explicit WTKTokenField(QWidget *parent = nullptr);
    ~WTKTokenField() override;

    // Not owned; null for none.
    void setDelegate(WTKTokenFieldDelegate *delegate) { m_delegate = delegate; }
    WTKTokenFieldDelegate *delegate() const { return m_delegate; }

    void setTrackingDidChange(bool tracking) { m_trackingDidChange = tracking; }
    bool trackingDidChange() const { return m_trackingDidChange; }

protected:
    void selectionWillChangeEvent() override;
    void selectionDidChangeEvent() override;

private:
    void markSelectedObjects();

    WTKTokenFieldDelegate *m_delegate = nullptr;
    bool m_trackingDidChange = false;
};
