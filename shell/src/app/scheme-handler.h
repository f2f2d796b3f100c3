#pragma once

// The handler of the application's own scheme: GET requests are answered
// from the embedded files, POSTs to /__ipc/<name> become command calls for
// the router, each carrying the call key of its x-vitrova-key header. Runs
// on the main thread; answers may be produced on any thread and are carried
// back to it.

#include <webkit2/webkit2.h>

#include "assets/embedded-files.h"
#include "ipc/router.h"

namespace vitrova::app {

class SchemeHandler {
public:
    SchemeHandler(const assets::EmbeddedFiles& files, const ipc::Router& router)
        : m_files(files), m_router(router) {}
    SchemeHandler(const SchemeHandler&) = delete;
    SchemeHandler& operator=(const SchemeHandler&) = delete;

    // The handler must outlive the context: it is registered without a destroy notify.
    void register_on(WebKitWebContext* context);
    // Calls from this web view carry the main window's label.
    void set_main_view(WebKitWebView* view) noexcept { m_main_view = view; }

private:
    static void on_request(WebKitURISchemeRequest* request, gpointer self);
    void handle(WebKitURISchemeRequest* request);
    void serve_file(WebKitURISchemeRequest* request, const char* path);
    void route_call(WebKitURISchemeRequest* request, const char* path);
    [[nodiscard]] ipc::CallOrigin origin_of(WebKitURISchemeRequest* request) const;

    const assets::EmbeddedFiles& m_files;
    const ipc::Router& m_router;
    WebKitWebView* m_main_view{nullptr};
};

}  // namespace vitrova::app
