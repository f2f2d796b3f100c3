#include "app/scheme-handler.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/configuration.h"
#include "app/navigation-rules.h"
#include "assets/serving.h"
#include "core/ascii.h"
#include "core/percent-decoding.h"
#include "gtk/main-thread.h"
#include "gtk/object-ptr.h"
#include "gtk/read-stream.h"

namespace vitrova::app {

namespace {

using gtk::ObjectPtr;

// Finishes the request with a body (a std::string or a byte vector) that the response's stream owns.
template <typename Buffer>
void finish(WebKitURISchemeRequest* request, guint status, const char* content_type, Buffer body) {
    auto owned = std::make_unique<Buffer>(std::move(body));
    const std::size_t size = owned->size();
    const void* data = owned->data();
    const gtk::BytesPtr bytes(g_bytes_new_with_free_func(
        data, size, [](gpointer buffer) { std::unique_ptr<Buffer>(static_cast<Buffer*>(buffer)).reset(); },
        owned.release()));
    const ObjectPtr<GInputStream> stream = gtk::adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    const ObjectPtr<WebKitURISchemeResponse> response =
        gtk::adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
    webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), content_type);
    // The type above is the document's; the page's fetch sees only headers, so it goes there too.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", content_type);
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

guint status_for(core::ErrorCode code) {
    switch (code) {
        case core::ErrorCode::invalid_argument:
            return 400;
        case core::ErrorCode::not_allowed:
        case core::ErrorCode::forbidden_path:
            return 403;
        case core::ErrorCode::not_found:
            return 404;
        default:
            return 500;
    }
}

// An answer as the page's fetch receives it: 200 with the JSON result, or the error text.
struct HttpAnswer {
    guint status;
    const char* content_type;
    std::string body;
};

constexpr const char* k_text_type = "text/plain; charset=utf-8";

// Runs on the thread that answered, so that a large result is not serialised on the main thread.
HttpAnswer to_http(const ipc::Answer& answer) {
    if (!answer.ok()) {
        return {status_for(answer.error().code), k_text_type, answer.error().message};
    }
    try {
        return {200, "application/json", answer.value().dump()};
    } catch (const nlohmann::json::exception& error) {  // a text that is not UTF-8
        return {500, k_text_type, error.what()};
    }
}

core::Result<std::vector<std::byte>> read_body(WebKitURISchemeRequest* request) {
    const ObjectPtr<GInputStream> stream = gtk::adopt(webkit_uri_scheme_request_get_http_body(request));
    if (!stream) {
        return std::vector<std::byte>{};
    }
    // The body is held in memory by WebKit already; reading it here does not wait on anything.
    return gtk::read_to_end(stream.get());
}

std::map<std::string, std::string, std::less<>> read_headers(WebKitURISchemeRequest* request) {
    std::map<std::string, std::string, std::less<>> headers;
    SoupMessageHeaders* soup_headers = webkit_uri_scheme_request_get_http_headers(request);
    if (soup_headers == nullptr) {
        return headers;
    }
    soup_message_headers_foreach(
        soup_headers,
        [](const char* name, const char* value, gpointer data) {
            std::string key = core::ascii_lower(name);
            static_cast<std::map<std::string, std::string, std::less<>>*>(data)->insert_or_assign(
                std::move(key), value);
        },
        &headers);
    return headers;
}

}  // namespace

void SchemeHandler::register_on(WebKitWebContext* context) {
    const std::string scheme(k_scheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &SchemeHandler::on_request, this,
                                           nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    // Not registered as "local": WebKitGTK then treats the page's own CORS-mode requests (the entry
    // page's module script and style sheet) as cross-origin and refuses them.
}

void SchemeHandler::on_request(WebKitURISchemeRequest* request, gpointer self) {
    static_cast<SchemeHandler*>(self)->handle(request);
}

void SchemeHandler::handle(WebKitURISchemeRequest* request) {
    const char* path = webkit_uri_scheme_request_get_path(request);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    if (path == nullptr) {
        path = "";
    }
    if (method != nullptr && g_str_equal(method, "POST") && std::string_view(path).starts_with(k_call_path)) {
        route_call(request, path);
    } else {
        serve_file(request, path);
    }
}

void SchemeHandler::serve_file(WebKitURISchemeRequest* request, const char* path) {
    const assets::FileLookup lookup = [this](std::string_view table_path) {
        return m_files.lookup(table_path);
    };
    std::optional<assets::ServedFile> served = assets::serve(path, lookup);
    if (!served) {
        const gtk::ErrorPtr error(
            g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "no embedded file for %s (nor index.html)", path));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    finish(request, 200, served->content_type.c_str(), std::move(served->bytes));
}

ipc::CallOrigin SchemeHandler::origin_of(WebKitURISchemeRequest* request) const {
    ipc::CallOrigin origin;
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    if (view != nullptr && view == m_main_view) {
        origin.window_label = std::string(k_main_window.label);
    }
    // The call must go to our own origin, from a page of our own origin; a
    // page's fetch names its origin in the Origin header.
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    const char* origin_header =
        headers != nullptr ? soup_message_headers_get_one(headers, "Origin") : nullptr;
    origin.local_origin = uri != nullptr && is_own_origin_uri(uri) && page != nullptr &&
                          is_own_origin_uri(page) &&
                          (origin_header == nullptr || std::string_view(origin_header) == k_origin);
    // The engine sends no Origin header from frames either: the call key is what tells them apart.
    const char* key = headers != nullptr ? soup_message_headers_get_one(headers, k_call_key_header) : nullptr;
    origin.key = key != nullptr ? key : "";
    return origin;
}

void SchemeHandler::route_call(WebKitURISchemeRequest* request, const char* path) {
    core::Result<std::vector<std::byte>> body = read_body(request);
    if (!body) {
        const guint status = status_for(body.error().code);
        finish(request, status, k_text_type, std::move(body).error().message);
        return;
    }
    ObjectPtr<WebKitURISchemeRequest> held = gtk::retain(request);
    ipc::Call call{
        .command = core::percent_decode(std::string_view(path).substr(k_call_path.size())),
        .origin = origin_of(request),
        .body = std::move(body).value(),
        .headers = read_headers(request),
        // The reference moves on into the main-thread work, so that it is
        // always dropped there, never on the worker that answered.
        .reply = ipc::Reply([held = std::move(held)](const ipc::Answer& answer) mutable {
            gtk::post_to_main([request = std::move(held), http = to_http(answer)]() mutable {
                finish(request.get(), http.status, http.content_type, std::move(http.body));
            });
        }),
    };
    m_router.route(std::move(call));
}

}  // namespace vitrova::app
