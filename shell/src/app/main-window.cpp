#include "app/main-window.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "app/folders.h"
#include "app/navigation-rules.h"
#include "app/page-confinement.h"
#include "app/page-scripts.h"
#include "app/semantic-version.h"
#include "app/web-extension-folder.h"
#include "core/private-files.h"
#include "gtk/webkit-ptr.h"
#include "web-storage/flush.h"
#include "web-storage/marker.h"
#include "web-storage/probe.h"
#ifdef VITROVA_STARTUP_PROBE
#include "app/startup-probe.h"
#endif

namespace vitrova::app {

namespace {

// How long closing the window waits at most for web storage to be written.
constexpr std::chrono::milliseconds k_storage_write_bound{3000};

gtk::ObjectPtr<WebKitWebsiteDataManager> create_data_manager(bool storage_readable) {
    if (!storage_readable) {
        // Kept in memory only: the files that could not be read stay exactly as they are.
        return gtk::adopt(webkit_website_data_manager_new_ephemeral());
    }
    const std::string data = web_view_data_folder().string();
    const std::string cache = web_view_cache_folder().string();
    // Web storage holds the account and the owners: the user's alone. WebKit makes what is missing.
    if (const core::Result<void> made = core::make_private_folder(data); !made) {
        g_warning("%s", made.error().message.c_str());
    }
    // Cookies and web storage are kept on disk, so they survive from run to run.
    return gtk::adopt(WEBKIT_WEBSITE_DATA_MANAGER(
        g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data.c_str(),
                     "base-cache-directory", cache.c_str(), nullptr)));
}

gtk::ObjectPtr<WebKitWebContext> create_web_context(bool automation, bool storage_readable) {
    const gtk::ObjectPtr<WebKitWebsiteDataManager> manager = create_data_manager(storage_readable);
    gtk::ObjectPtr<WebKitWebContext> context =
        gtk::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    if (automation) {
        webkit_web_context_set_automation_allowed(context.get(), TRUE);
    }
    return context;
}

// The extension takes large answers for the page; it gets the call key, since only the caller that
// holds the key may take them. Without its file the page has no take function and gets every answer
// whole: slower for large answers, but the same results. Not a failed start: the file can be there
// and still not load in the web process, and only the page can tell (it says so with each call), so
// whole answers are the one behaviour that covers both.
void use_web_extension(WebKitWebContext* context, std::string_view call_key) {
    const std::optional<std::filesystem::path> folder = web_extension_folder();
    if (!folder) {
        return;
    }
    const std::string key(call_key);
    webkit_web_context_set_web_extensions_directory(context, folder->c_str());
    webkit_web_context_set_web_extensions_initialization_user_data(context,
                                                                   g_variant_new_string(key.c_str()));
}

void add_page_script(WebKitUserContentManager* content, std::string_view source) {
    const std::string text(source);
    const gtk::UserScriptPtr script(webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                           WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                           nullptr, nullptr));
    webkit_user_content_manager_add_script(content, script.get());
}

void configure_settings(WebKitWebView* view, const WebViewConfiguration& configuration) {
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_javascript(settings, configuration.script_enabled ? TRUE : FALSE);
    webkit_settings_set_enable_developer_extras(settings, configuration.developer_tools ? TRUE : FALSE);
    // configuration.zoom_by_keyboard_and_wheel needs nothing: WebKitGTK zooms on neither by itself
    // (Ctrl with the wheel or with plus and minus reach the page as ordinary events).
    // With the developer tools (debug builds) the page's console also goes to standard output,
    // the only place it can be read under a test display.
    g_object_set(settings, "enable-write-console-messages-to-stdout",
                 configuration.developer_tools ? TRUE : FALSE, nullptr);
}

void set_default_icon(const IconPixels& pixels) {
    const gtk::BytesPtr bytes(g_bytes_new_static(pixels.data(), pixels.size()));
    const gtk::ObjectPtr<GdkPixbuf> icon = gtk::adopt(gdk_pixbuf_new_from_bytes(
        bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, k_icon_side, k_icon_side, k_icon_side * 4));
    gtk_window_set_default_icon(icon.get());
}

void open_with_desktop(const char* uri) {
    // The desktop's default handler (the mail program); a missing handler is no failure of ours.
    g_app_info_launch_default_for_uri_async(uri, nullptr, nullptr, nullptr, nullptr);
}

// True when WebKit is to show the response as it would (the only other answer is to ignore it).
bool response_allowed(WebKitResponsePolicyDecision* decision) {
    const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
    const bool main_frame_document =
        webkit_response_policy_decision_is_main_frame_main_resource(decision) != FALSE;
    if (!allow_response(uri != nullptr ? uri : "", main_frame_document)) {
        return false;
    }
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    SoupMessageHeaders* headers =
        response != nullptr ? webkit_uri_response_get_http_headers(response) : nullptr;
    const char* disposition =
        headers != nullptr ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
    if (response_is_download(webkit_response_policy_decision_is_mime_type_supported(decision) != FALSE,
                             disposition != nullptr ? disposition : "")) {
        report_refused_download(uri);
        return false;
    }
    return true;
}

bool shows_own_page(WebKitWebView* view) {
    const char* shown = webkit_web_view_get_uri(view);
    return shown != nullptr && is_own_origin_uri(shown);
}

}  // namespace

core::Result<std::unique_ptr<MainWindow>> MainWindow::create(const Options& options) {
    std::unique_ptr<MainWindow> self(new MainWindow());
    set_default_icon(options.context.default_icon);
    const std::string storage_folder = web_view_data_folder().string();
    const core::Result<void> storage = probe_web_storage(storage_folder);
    if (!storage) {
        std::fprintf(stderr, "vitrova: web storage cannot be read, left as it is: %s\n",
                     storage.error().message.c_str());
    }
    self->m_storage_on_disk = storage.ok();
    if (core::Result<void> made = self->make_web_context(options); !made) {
        return std::move(made).error();
    }
    const gtk::ObjectPtr<WebKitUserContentManager> content =
        self->page_content(options, storage ? std::nullopt : std::optional<std::string>(storage_folder));
    if (core::Result<void> made = self->make_web_view(options, content.get()); !made) {
        return std::move(made).error();
    }
    if (core::Result<void> made = self->make_window(options.context.main_window); !made) {
        return std::move(made).error();
    }
    self->connect_signals(options.automation);
    self->show_start_page(options.context.main_window);
    return self;
}

core::Result<void> MainWindow::make_web_context(const Options& options) {
    m_web_context = create_web_context(options.automation, m_storage_on_disk);
    if (!m_web_context) {
        return core::make_error(core::ErrorCode::window, "the web context cannot be created");
    }
    options.scheme_handler.register_on(m_web_context.get());
    m_signals.push_back(refuse_downloads(m_web_context.get()));
    use_web_extension(m_web_context.get(), options.call_key);
    return {};
}

gtk::ObjectPtr<WebKitUserContentManager> MainWindow::page_content(
    const Options& options, const std::optional<std::string>& unreadable_storage) {
    gtk::ObjectPtr<WebKitUserContentManager> content = gtk::adopt(webkit_user_content_manager_new());
    add_page_script(content.get(), call_layer_script(options.call_key));
    add_page_script(content.get(), dialog_start_script());
    if (const std::string_view mark = painting_mark_script(options.painting); !mark.empty()) {
        add_page_script(content.get(), mark);
    }
    if (unreadable_storage) {
        add_page_script(content.get(), web_storage_unreadable_script(*unreadable_storage));
    }
#ifdef VITROVA_STARTUP_PROBE
    m_signals.push_back(add_startup_probe(content.get()));
#endif
    return content;
}

core::Result<void> MainWindow::make_web_view(const Options& options, WebKitUserContentManager* content) {
    m_web_view = gtk::retain(WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_web_context.get(), "user-content-manager",
                     content, "is-controlled-by-automation", options.automation ? TRUE : FALSE, nullptr)));
    if (!m_web_view) {
        return core::make_error(core::ErrorCode::window, "the web view cannot be created");
    }
    configure_settings(m_web_view.get(), options.context.web_view);
    options.scheme_handler.set_main_view(m_web_view.get());
    options.message_route.attach(m_web_view.get());
    return {};
}

core::Result<void> MainWindow::make_window(const WindowConfiguration& configuration) {
    m_window = gtk::TopLevelPtr(GTK_WIDGET(g_object_ref_sink(gtk_window_new(GTK_WINDOW_TOPLEVEL))));
    if (!m_window) {
        return core::make_error(core::ErrorCode::window, "the window cannot be created");
    }
    GtkWindow* shown = window();
    const std::string title(configuration.title);
    gtk_window_set_title(shown, title.c_str());
    gtk_window_set_default_size(shown, configuration.size.width, configuration.size.height);
    GdkGeometry minimum{};
    minimum.min_width = configuration.minimum_size.width;
    minimum.min_height = configuration.minimum_size.height;
    gtk_window_set_geometry_hints(shown, nullptr, &minimum, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(shown, configuration.centred ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
    gtk_window_set_resizable(shown, configuration.resizable ? TRUE : FALSE);
    gtk_window_set_decorated(shown, configuration.decorated ? TRUE : FALSE);
    gtk_window_set_accept_focus(shown, configuration.focused_at_start ? TRUE : FALSE);
    gtk_container_add(GTK_CONTAINER(shown), GTK_WIDGET(m_web_view.get()));
    return {};
}

void MainWindow::connect_signals(bool automation) {
    m_signals.emplace_back(m_web_view.get(), "decide-policy", G_CALLBACK(&MainWindow::on_decide_policy),
                           this);
    m_signals.emplace_back(window(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }),
                           nullptr);
    m_signals.emplace_back(window(), "delete-event", G_CALLBACK(&MainWindow::on_delete), this);
    // The web view asks to be closed when a WebDriver session closes its window: that closes the window.
    m_signals.emplace_back(m_web_view.get(), "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                               static_cast<MainWindow*>(self)->close_after_storage_written();
                           }),
                           this);
    if (automation) {
        m_signals.emplace_back(m_web_context.get(), "automation-started",
                               G_CALLBACK(&MainWindow::on_automation_started), this);
    }
}

void MainWindow::show_start_page(const WindowConfiguration& configuration) {
    const std::string start = std::string(k_origin) + "/" + std::string(configuration.start_page);
    m_top_frame_guard = std::make_unique<TopFrameGuard>(m_web_view.get(), start);
    webkit_web_view_load_uri(m_web_view.get(), start.c_str());
    if (configuration.visible_at_start) {
        gtk_widget_show_all(GTK_WIDGET(window()));
    }
    if (configuration.focused_at_start) {
        gtk_widget_grab_focus(GTK_WIDGET(m_web_view.get()));
    }
}

MainWindow::~MainWindow() {
    m_signals.clear();  // the window's destroy handler would end a loop that has ended already
}

gboolean MainWindow::on_delete(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer self) {
    static_cast<MainWindow*>(self)->close_after_storage_written();
    return TRUE;  // the window goes once web storage is written
}

void MainWindow::close_after_storage_written() {
    if (m_closing) {
        return;
    }
    m_closing = true;
    if (!m_storage_on_disk) {
        gtk_widget_destroy(GTK_WIDGET(m_window.get()));  // nothing of this run is kept to wait for
        return;
    }
    gtk_widget_hide(GTK_WIDGET(m_window.get()));
    flush_web_storage(m_web_view.get(), local_storage_file(web_view_data_folder()), k_storage_write_bound,
                      [window = m_window.get()] { gtk_widget_destroy(window); });
}

gboolean MainWindow::on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer self) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        if (response_allowed(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
            return FALSE;  // WebKit's own handling
        }
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }

    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const NavigationVerdict verdict = uri == nullptr ? NavigationVerdict::ignore : decide_navigation(uri);
    if (verdict == NavigationVerdict::open_with_desktop) {
        // WebKit does not say which frame asked; a frame's script cannot click for the user, though.
        const std::optional<std::string_view> refused =
            static_cast<MainWindow*>(self)->m_support_mail.refusal(
                MailNavigation{.uri = uri,
                               .user_gesture = webkit_navigation_action_is_user_gesture(action) != FALSE,
                               .new_window = type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION,
                               .page_own_origin = shows_own_page(view)},
                SupportMailGate::Clock::now());
        if (refused) {
            std::fprintf(stderr, "vitrova: a mail link was not opened: %.*s\n",
                         static_cast<int>(refused->size()), refused->data());
        } else {
            open_with_desktop(uri);
        }
    }
    // A new window is never opened, not even for the own origin.
    const bool navigate =
        type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        (verdict == NavigationVerdict::allow || verdict == NavigationVerdict::allow_in_frame);
    if (navigate) {
        if (verdict == NavigationVerdict::allow_in_frame) {
            static_cast<MainWindow*>(self)->m_top_frame_guard->frame_navigation_allowed(uri);
        }
        webkit_policy_decision_use(decision);
    } else {
        webkit_policy_decision_ignore(decision);
    }
    return TRUE;
}

void MainWindow::on_automation_started(WebKitWebContext* /*context*/, WebKitAutomationSession* session,
                                       gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    // A version that is not MAJOR.MINOR.PATCH stops the build here.
    constexpr SemanticVersion k_parsed = parse_semantic_version(k_identity.version).value();
    const gtk::ApplicationInfoPtr info(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), std::string(k_identity.product_name).c_str());
    webkit_application_info_set_version(info.get(), k_parsed.major, k_parsed.minor, k_parsed.patch);
    webkit_automation_session_set_application_info(session, info.get());
    window->m_signals.emplace_back(session, "create-web-view", G_CALLBACK(&MainWindow::on_create_web_view),
                                   self);
}

WebKitWebView* MainWindow::on_create_web_view(WebKitAutomationSession* /*session*/, gpointer self) {
    return static_cast<MainWindow*>(self)->web_view();
}

}  // namespace vitrova::app
