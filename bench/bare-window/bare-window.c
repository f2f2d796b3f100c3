/* The limit for the start-up figure: a bare WebKitGTK window of the application's size that loads
 * an empty page from memory through a custom scheme, the way the application loads its own page.
 * Writes "bare-window load-finished <monotonic microseconds>" when the page's load has finished, and
 * the first frame's lines below, then stays open until it is ended, so that its memory can be read.
 *
 * With BARE_WINDOW_PAGE=field the page holds one focused text field instead, and every key typed
 * into it is reported as "bare-window answered <event> <frame> <painted> <monotonic microseconds>",
 * the first three in wall-clock milliseconds: when the page had the key, the callback of the first
 * frame showing the character, and the end of that frame's paint. The engine alone answering input,
 * for the application's figures of inputs answered. */

#include <gtk/gtk.h>
#include <inttypes.h>
#include <stdio.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char k_empty_page[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"></head><body></body></html>";
static const char k_field_page[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"></head>"
    "<body><input id=\"field\" type=\"text\" autofocus></body></html>";

static void on_request(WebKitURISchemeRequest* request, gpointer data) {
    const char* page = data;
    const gsize length = strlen(page);
    GInputStream* stream = g_memory_input_stream_new_from_data(page, (gssize)length, NULL);
    webkit_uri_scheme_request_finish(request, stream, (gint64)length, "text/html");
    g_object_unref(stream);
}

/* As the application's start-up probe: "first-painted" once the first frame has been painted (a
 * message posted from a frame callback is handled after that frame's paint), "first-shown" at the
 * callback of the frame after it, which the engine starts only once the first one is composited. */
static const char k_paint_script[] =
    "const report = (text) => window.webkit.messageHandlers.bare.postMessage(text);"
    "requestAnimationFrame(() => { const channel = new MessageChannel();"
    " channel.port1.onmessage = () => report('first-painted'); channel.port2.postMessage(null);"
    " requestAnimationFrame(() => report('first-shown')); });";

/* As the application's bench probe of inputs: from the key's event to the first frame in which the
 * field shows it, and the end of that frame's paint. */
static const char k_field_script[] =
    "window.addEventListener('keydown', () => {"
    " const field = document.getElementById('field'); const before = field.value;"
    " const event = Date.now();"
    " requestAnimationFrame(function frame() {"
    "  if (field.value === before) { requestAnimationFrame(frame); return; }"
    "  const shown = Date.now(); const channel = new MessageChannel();"
    "  channel.port1.onmessage = () =>"
    "   window.webkit.messageHandlers.bare.postMessage(`answered ${event} ${shown} ${Date.now()}`);"
    "  channel.port2.postMessage(null); }); }, true);";

static void on_message(WebKitUserContentManager* content, WebKitJavascriptResult* message, gpointer data) {
    (void)content;
    (void)data;
    const gint64 now = g_get_monotonic_time();
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
    printf("bare-window %s %" PRId64 "\n", text, (int64_t)now);
    fflush(stdout);
    g_free(text);
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    (void)view;
    (void)data;
    if (event == WEBKIT_LOAD_FINISHED) {
        /* The monotonic clock is the one the bench read when it started this process. */
        printf("bare-window load-finished %" PRId64 "\n", (int64_t)g_get_monotonic_time());
        fflush(stdout);
    }
}

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        fputs("bare-window: GTK cannot be initialised (no display?)\n", stderr);
        return 1;
    }
    const char* kind = g_getenv("BARE_WINDOW_PAGE");
    const gboolean field = kind != NULL && strcmp(kind, "field") == 0;
    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "bare", on_request,
                                           (gpointer)(field ? k_field_page : k_empty_page), NULL);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare-window");
    gtk_window_set_default_size(GTK_WINDOW(window), 1480, 940);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitUserScript* script =
        webkit_user_script_new(k_paint_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    if (field) {
        script = webkit_user_script_new(k_field_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
        webkit_user_content_manager_add_script(content, script);
        webkit_user_script_unref(script);
    }
    webkit_user_content_manager_register_script_message_handler(content, "bare");
    g_signal_connect(content, "script-message-received::bare", G_CALLBACK(on_message), NULL);
    GtkWidget* view =
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, NULL);
    g_object_unref(context); /* the view holds them */
    g_object_unref(content);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(view);
    gtk_main();
    return 0;
}
