#pragma once

// What keeps the page's own script from using the web view itself to leave the application: no
// download ever writes a file, and the top frame stays on the application's origin even where the
// navigation rules cannot tell the top frame from a frame inside the page.

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <vector>

#include "gtk/signal-connection.h"

namespace vitrova::app {

// Cancels every download the context's web views start (a link with "download", a response WebKit
// cannot show, the context menu's "Download"), with a line on standard error. The application
// saves through its save dialog and file bridge, never through a download.
[[nodiscard]] gtk::SignalConnection refuse_downloads(WebKitWebContext* context);
// The line on standard error for a refused download (`uri` may be null).
void report_refused_download(const char* uri);

// WebKit's navigation check does not say which frame navigates, so addresses only a frame needs
// (the PDF viewer, the page's data: and blob: documents) pass it for the top frame as well. This
// watches the top frame: a load of it that shows another origin's address is stopped before it
// commits, and a document of another origin that did commit gives way to the start page. WebKit
// shows no address of its own PDF viewer's page while it loads: a top-frame load that starts
// without a new address of the own origin, after a navigation for frames only was let through, is
// taken to be that one and stopped. Only the start of a top-frame load clears the mark, so a
// frame's own-origin navigation let through meanwhile cannot; the price is that the application's
// page reloaded in place after a preview is stopped too, which nothing but a test driver asks for.
class TopFrameGuard {
public:
    TopFrameGuard(WebKitWebView* view, std::string start_uri);
    TopFrameGuard(const TopFrameGuard&) = delete;
    TopFrameGuard& operator=(const TopFrameGuard&) = delete;
    ~TopFrameGuard() = default;

    // The navigation check let a navigation to `uri` through that only a frame may follow.
    void frame_navigation_allowed(std::string_view uri) { m_frame_only_pending = uri; }

private:
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void on_uri_changed(WebKitWebView* view, GParamSpec* property, gpointer self);
    void on_started(WebKitWebView* view);
    void keep_home(WebKitWebView* view);

    std::string m_start_uri;
    bool m_provisional{false};         // the top frame is loading a document not shown yet
    std::string m_frame_only_pending;  // a navigation for frames only let through since the last start
    std::string m_committed_uri;       // the address of the top frame's document
    std::string m_started_uri;         // the address the top frame's last load started with
    std::vector<gtk::SignalConnection> m_signals;
};

}  // namespace vitrova::app
