#pragma once

// When a "mailto:" navigation may start the desktop's mail program: only the
// support dialog's link, followed by a click of the user's on the
// application's own page, for exactly the built-in support address, and at
// most once a second. The page also shows text from outside; script that
// got into it must not start a program with an address and attachments of
// its choosing ("mailto:x?attach=/home/user/.ssh/id_rsa").

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vitrova::app {

struct MailNavigation {
    std::string_view uri;
    bool user_gesture;     // the user's own click, not one made by script
    bool new_window;       // asked to open in a new window (the support link never does)
    bool page_own_origin;  // the main frame shows the application's own page
};

class SupportMailGate {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds k_least_interval{1000};

    explicit SupportMailGate(std::string_view support_address)
        : m_uri("mailto:" + std::string(support_address)) {}

    // Nothing when the mail program may be started now (and the time is noted), else why not.
    [[nodiscard]] std::optional<std::string_view> refusal(const MailNavigation& navigation,
                                                          Clock::time_point now) {
        if (navigation.uri != m_uri) {
            return "the address is not the support address";
        }
        if (navigation.new_window) {
            return "it asks for a new window";
        }
        if (!navigation.page_own_origin) {
            return "the page is not the application's own";
        }
        if (!navigation.user_gesture) {
            return "the user did not click it";
        }
        if (m_last_opened && now - *m_last_opened < k_least_interval) {
            return "the mail program was started less than a second ago";
        }
        m_last_opened = now;
        return std::nullopt;
    }

private:
    std::string m_uri;
    std::optional<Clock::time_point> m_last_opened;
};

}  // namespace vitrova::app
