#pragma once

// Internal: owning reference to a GObject (GMime objects and streams), so that
// every g_object_unref is tied to a scope. Never included by public headers.

#include <glib-object.h>

#include <utility>

namespace platform {

template<typename T>
class GObjectRef
{
public:
    GObjectRef() = default;
    // Takes over a reference the caller owns (a *_new result).
    static GObjectRef adopt(T *object)
    {
        GObjectRef r;
        r.m_object = object;
        return r;
    }
    // Adds a reference of our own to a borrowed object.
    static GObjectRef retain(T *object)
    {
        if (object)
            g_object_ref(object);
        return adopt(object);
    }
    ~GObjectRef() { reset(); }
    GObjectRef(GObjectRef &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    GObjectRef &operator=(GObjectRef &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    GObjectRef(const GObjectRef &) = delete;
    GObjectRef &operator=(const GObjectRef &) = delete;

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void reset()
    {
        if (m_object)
            g_object_unref(m_object);
        m_object = nullptr;
    }

private:
    T *m_object = nullptr;
};

} // namespace platform
