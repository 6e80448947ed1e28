#pragma once

#include <QObject>
#include <QPointer>

// A non-owning pointer to a delegate interface. When the object behind it is
// also a QObject it is followed: once that object is destroyed the pointer
// answers null, so a view never calls a delegate that has gone.
template<typename Interface>
class WTKDelegatePointer
{
public:
    WTKDelegatePointer &operator=(Interface *delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_isObject = !m_object.isNull();
        return *this;
    }
    Interface *get() const { return m_object || !m_isObject ? m_delegate : nullptr; }
    Interface *operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Interface *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};
