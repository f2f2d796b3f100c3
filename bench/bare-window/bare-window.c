/* The limit for the start-up figure: a bare WebKitGTK window of the application's size that loads
 * an empty page from memory through a custom scheme, the way the application loads its own page.
 * Writes "bare-window load-finished <monotonic microseconds>" when the page's load has finished,
 * then stays open until it is ended, so that its memory can be read. */

#include <gtk/gtk.h>
#include <inttypes.h>
#include <stdio.h>
#include <webkit2/webkit2.h>

static const char k_page[] = "<!doctype html><html><head><meta charset=\"utf-8\"></head><body></body></html>";

static void on_request(WebKitURISchemeRequest* request, gpointer data) {
    (void)data;
    GInputStream* stream = g_memory_input_stream_new_from_data(k_page, sizeof k_page - 1, NULL);
    webkit_uri_scheme_request_finish(request, stream, sizeof k_page - 1, "text/html");
    g_object_unref(stream);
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
    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "bare", on_request, NULL, NULL);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare-window");
    gtk_window_set_default_size(GTK_WINDOW(window), 1480, 940);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    g_object_unref(context); /* the view holds it */
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(view);
    gtk_main();
    return 0;
}
