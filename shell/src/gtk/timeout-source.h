/*
 * Ties a repeating GLib timeout to the life of its owner: the callable is moved to the heap and
 * handed to GLib with a destroy notify that frees it, and removing the source by its id is what
 * frees it.
 */
#pragma once

// A repeating timeout on the main loop, removed with its owner.

#include <glib.h>

#include <memory>
#include <utility>

namespace vitrova::gtk {

class TimeoutSource {
public:
    TimeoutSource() = default;
    // `tick` runs every `seconds` until the owner goes.
    template <typename Tick>
    TimeoutSource(unsigned seconds, Tick tick) {
        auto stored = std::make_unique<Tick>(std::move(tick));
        m_id = g_timeout_add_seconds_full(
            G_PRIORITY_DEFAULT, seconds,
            [](gpointer data) -> gboolean {
                (*static_cast<Tick*>(data))();
                // Keeps the source, so the tick repeats.
                return G_SOURCE_CONTINUE;
            },
            stored.release(), [](gpointer data) { std::unique_ptr<Tick>(static_cast<Tick*>(data)).reset(); });
    }
    TimeoutSource(const TimeoutSource&) = delete;
    TimeoutSource& operator=(const TimeoutSource&) = delete;
    // The moved-from object keeps id 0, so its destructor removes nothing and the source is
    // removed only once.
    TimeoutSource(TimeoutSource&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    TimeoutSource& operator=(TimeoutSource&& other) noexcept {
        if (this != &other) {
            remove();
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    ~TimeoutSource() { remove(); }

private:
    void remove() {
        if (m_id != 0) {
            g_source_remove(m_id);
            m_id = 0;
        }
    }

    guint m_id{0};
};

}  // namespace vitrova::gtk
