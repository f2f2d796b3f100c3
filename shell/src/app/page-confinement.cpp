#include "app/page-confinement.h"

#include <cstdio>
#include <utility>

#include "app/navigation-rules.h"

namespace vitrova::app {

namespace {

const char* uri_or_nothing(const char* uri) {
    return uri != nullptr ? uri : "";
}

void on_download_started(WebKitWebContext* /*context*/, WebKitDownload* download, gpointer /*data*/) {
    WebKitURIRequest* request = webkit_download_get_request(download);
    const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    report_refused_download(uri);
    webkit_download_cancel(download);
}

}  // namespace

void report_refused_download(const char* uri) {
    std::fprintf(stderr, "vitrova: a download was refused: %.200s\n", uri_or_nothing(uri));
}

gtk::SignalConnection refuse_downloads(WebKitWebContext* context) {
    return {context, "download-started", G_CALLBACK(&on_download_started), nullptr};
}

TopFrameGuard::TopFrameGuard(WebKitWebView* view, std::string start_uri) : m_start_uri(std::move(start_uri)) {
    m_signals.emplace_back(view, "load-changed", G_CALLBACK(&TopFrameGuard::on_load_changed), this);
    m_signals.emplace_back(view, "notify::uri", G_CALLBACK(&TopFrameGuard::on_uri_changed), this);
}

void TopFrameGuard::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* guard = static_cast<TopFrameGuard*>(self);
    switch (event) {
        case WEBKIT_LOAD_STARTED:
            guard->on_started(view);
            return;
        case WEBKIT_LOAD_COMMITTED:
            guard->m_committed_uri = uri_or_nothing(webkit_web_view_get_uri(view));
            guard->m_provisional = false;
            break;
        case WEBKIT_LOAD_FINISHED:  // also after a failed load
            guard->m_provisional = false;
            break;
        case WEBKIT_LOAD_REDIRECTED:
            break;
    }
    guard->keep_home(view);
}

void TopFrameGuard::on_started(WebKitWebView* view) {
    m_provisional = true;
    const std::string shown = uri_or_nothing(webkit_web_view_get_uri(view));
    const bool new_own_address =
        is_own_origin_uri(shown) && shown != m_committed_uri && shown != m_started_uri;
    m_started_uri = shown;
    if (const std::string frame_only = std::exchange(m_frame_only_pending, {});
        !frame_only.empty() && !new_own_address) {
        std::fprintf(stderr, "vitrova: the top frame's load was stopped: %.200s\n", frame_only.c_str());
        webkit_web_view_stop_loading(view);
        return;
    }
    keep_home(view);
}

void TopFrameGuard::on_uri_changed(WebKitWebView* view, GParamSpec* /*property*/, gpointer self) {
    static_cast<TopFrameGuard*>(self)->keep_home(view);
}

void TopFrameGuard::keep_home(WebKitWebView* view) {
    const char* uri = webkit_web_view_get_uri(view);
    // No address yet is the web view before its first load.
    if (uri == nullptr || *uri == '\0' || is_own_origin_uri(uri)) {
        return;
    }
    if (m_provisional) {
        // Still provisional: stopping it leaves the application's page as it is.
        std::fprintf(stderr, "vitrova: the top frame's load was stopped: %.200s\n", uri);
        webkit_web_view_stop_loading(view);
        return;
    }
    std::fprintf(
        stderr,
        "vitrova: the top frame left the application's page, the start page is loaded again: %.200s\n", uri);
    webkit_web_view_load_uri(view, m_start_uri.c_str());
}

}  // namespace vitrova::app
