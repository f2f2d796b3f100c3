/*
 * Builds the read-only application context from the compiled-in configuration, a new runtime
 * authority and the given embedded file table. Any exception during assembly becomes an internal
 * error.
 */
#include "app/context.h"

#include <exception>

namespace vitrova::app {

core::Result<std::unique_ptr<const ApplicationContext>> build_context(assets::EmbeddedTable files) {
    try {
        // Held through shared ownership, so holders can keep it apart from the context.
        auto authority =
            std::make_shared<const permissions::RuntimeAuthority>(permissions::build_runtime_authority());
        return std::make_unique<const ApplicationContext>(ApplicationContext{
            .identity = k_identity,
            .main_window = k_main_window,
            .web_view = k_web_view,
            .permissions = std::move(authority),
            .files = assets::EmbeddedFiles(files),
            .default_icon = default_window_icon(),
        });
    } catch (const std::exception& error) {
        return core::make_error(core::ErrorCode::internal, error.what());
    }
}

}  // namespace vitrova::app
