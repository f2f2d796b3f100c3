#pragma once

// Window "main" and its web view: sizes and title from the configuration,
// persistent web storage, the page scripts at document start, the
// navigation rules, no downloads and a top frame that stays on the own origin.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/context.h"
#include "app/message-route.h"
#include "app/page-confinement.h"
#include "app/painting-choice.h"
#include "app/scheme-handler.h"
#include "app/support-mail.h"
#include "core/result.h"
#include "gtk/object-ptr.h"
#include "gtk/signal-connection.h"
#include "gtk/top-level.h"

namespace vitrova::app {

class MainWindow {
public:
    struct Options {
        const ApplicationContext& context;
        SchemeHandler& scheme_handler;
        MessageRoute& message_route;
        std::string_view call_key;  // handed to the top page's call layer only
        bool automation;            // started by WebKitWebDriver: the driver's sessions get this window
        Painting painting;          // what the page is painted with (the page's look follows it)
    };

    // Creates the window, its web context and web view, and starts loading the start page.
    [[nodiscard]] static core::Result<std::unique_ptr<MainWindow>> create(const Options& options);

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    [[nodiscard]] GtkWindow* window() const noexcept { return GTK_WINDOW(m_window.get()); }
    void set_fullscreen(bool fullscreen) const noexcept {
        if (fullscreen) {
            gtk_window_fullscreen(window());
        } else {
            gtk_window_unfullscreen(window());
        }
    }
    [[nodiscard]] WebKitWebView* web_view() const noexcept { return m_web_view.get(); }

private:
    MainWindow() = default;

    // The steps of create(), in order.
    [[nodiscard]] core::Result<void> make_web_context(const Options& options);
    // The page's scripts at document start; with the folder of web storage that cannot be read, the
    // notice of it too.
    [[nodiscard]] gtk::ObjectPtr<WebKitUserContentManager> page_content(
        const Options& options, const std::optional<std::string>& unreadable_storage);
    [[nodiscard]] core::Result<void> make_web_view(const Options& options, WebKitUserContentManager* content);
    [[nodiscard]] core::Result<void> make_window(const WindowConfiguration& configuration);
    void connect_signals(bool automation);
    void show_start_page(const WindowConfiguration& configuration);

    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session,
                                      gpointer self);
    static WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer self);
    static gboolean on_delete(GtkWidget* window, GdkEvent* event, gpointer self);
    // Hides the window and destroys it once web storage is written (a few seconds at most).
    void close_after_storage_written();

    gtk::ObjectPtr<WebKitWebContext> m_web_context;
    gtk::TopLevelPtr m_window;
    gtk::ObjectPtr<WebKitWebView> m_web_view;
    std::vector<gtk::SignalConnection> m_signals;
    std::unique_ptr<TopFrameGuard> m_top_frame_guard;
    SupportMailGate m_support_mail{VITROVA_SUPPORT_EMAIL};
    bool m_closing{false};
    // False when the stored web storage could not be read and the page runs on storage in memory.
    bool m_storage_on_disk{true};
};

}  // namespace vitrova::app
