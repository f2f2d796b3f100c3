#pragma once

// One signal handler, disconnected when its owner goes. It keeps a reference
// to the instance so that disconnecting never touches a freed object.

#include <glib-object.h>

#include <utility>

#include "gtk/object-ptr.h"

namespace vitrova::gtk {

class SignalConnection {
public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data)
        : m_instance(retain(G_OBJECT(instance))), m_id(g_signal_connect(instance, signal, handler, data)) {}
    SignalConnection(const SignalConnection&) = delete;
    SignalConnection& operator=(const SignalConnection&) = delete;
    SignalConnection(SignalConnection&& other) noexcept
        : m_instance(std::move(other.m_instance)), m_id(std::exchange(other.m_id, 0)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            m_instance = std::move(other.m_instance);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    ~SignalConnection() { disconnect(); }

    void disconnect() noexcept {
        // A destroyed widget has dropped its handlers already.
        if (m_instance && m_id != 0 && g_signal_handler_is_connected(m_instance.get(), m_id)) {
            g_signal_handler_disconnect(m_instance.get(), m_id);
        }
        m_id = 0;
        m_instance.reset();
    }

private:
    ObjectPtr<GObject> m_instance;
    gulong m_id{0};
};

}  // namespace vitrova::gtk
