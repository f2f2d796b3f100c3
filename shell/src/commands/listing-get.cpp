#include "commands/listing-get.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "commands/curl-handles.h"
#include "commands/listing-address.h"
#include "commands/text-encoding.h"
#include "core/ascii.h"
#include "core/percent-decoding.h"
#include "core/trim.h"
#include "url/percent-encoding.h"

namespace vitrova::commands {

namespace {

// libcurl's global set-up is not safe to race with the first easy handle;
// a function-local static runs it once, whichever worker comes first.
void ensure_curl_initialised() {
    static const CURLcode k_initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)k_initialised;
}

[[nodiscard]] bool header_named(std::string_view line, std::string_view lower_name) {
    if (line.size() <= lower_name.size() || line[lower_name.size()] != ':') {
        return false;
    }
    return core::equal_ignoring_ascii_case(line.substr(0, lower_name.size()), lower_name);
}

// What one response of the exchange brought; reset at every status line,
// since a 1xx head may come before the final one.
struct Exchange {
    long status{0};
    std::string reason;
    std::optional<std::string> content_type;
    std::optional<std::string> location;
    bool head_complete{false};
    bool body_too_large{false};
    std::string body;
};

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        exchange = Exchange{};
        // "HTTP/1.1 404 Not Found": the code, then the reason phrase.
        const std::size_t code_start = line.find(' ');
        if (code_start != std::string_view::npos) {
            const std::string_view rest = line.substr(code_start + 1);
            const std::size_t reason_start = rest.find(' ');
            if (reason_start != std::string_view::npos) {
                exchange.reason = std::string(core::trim(rest.substr(reason_start + 1)));
            }
        }
    } else if (core::trim(line).empty()) {
        exchange.head_complete = true;
    } else if (header_named(line, "content-type")) {
        if (!exchange.content_type) {
            exchange.content_type =
                std::string(core::trim(line.substr(std::string_view("content-type:").size())));
        }
    } else if (header_named(line, "location")) {
        if (!exchange.location) {
            exchange.location = std::string(core::trim(line.substr(std::string_view("location:").size())));
        }
    }
    return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<Exchange*>(user);
    exchange.head_complete = true;
    const std::size_t length = size * count;
    if (exchange.body.size() + length > k_body_limit) {
        exchange.body_too_large = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    exchange.body.append(data, length);
    return length;
}

[[nodiscard]] bool is_followed_redirect(long status) noexcept {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The address as sent: no user name and password (they go as Basic
// authentication) and no fragment.
[[nodiscard]] std::string request_address(const url::Url& address) {
    url::Url plain = address;
    plain.username.clear();
    plain.password.clear();
    plain.fragment.reset();
    return plain.href();
}

[[nodiscard]] FetchFailure send_failure(const std::string& address, std::string_view what) {
    return FetchFailure{
        .stage = FetchStage::send,
        .description = "error sending request for url (" + address + "): " + std::string(what)};
}

[[nodiscard]] FetchFailure redirect_failure(const std::string& address, std::string_view what) {
    return FetchFailure{
        .stage = FetchStage::send,
        .description = "error following redirect for url (" + address + "): " + std::string(what)};
}

class Client {
public:
    explicit Client(const FetchSettings& settings) : m_settings(settings) {}

    [[nodiscard]] std::variant<FetchResponse, FetchFailure> get(url::Url address);

private:
    [[nodiscard]] std::optional<std::string> prepare(const url::Url& address, const std::string& sent,
                                                     std::chrono::steady_clock::time_point deadline);

    const FetchSettings& m_settings;
    CurlHandle m_curl;
    CurlList m_headers;
    std::array<char, CURL_ERROR_SIZE> m_error{};
    Exchange m_exchange;
};

std::optional<std::string> Client::prepare(const url::Url& address, const std::string& sent,
                                           std::chrono::steady_clock::time_point deadline) {
    CURL* curl = m_curl.get();
    // What is left of the call's time for this request; libcurl takes 0 as no limit at all.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        return "timed out after " + std::to_string(m_settings.time_limit.count()) + " milliseconds";
    }
    // Basic authentication is written here rather than by libcurl, whose
    // user name and password options are C strings: a %00 in either would
    // cut the credential short. The decoded bytes go whole.
    m_headers.reset(curl_slist_append(nullptr, "Accept: */*"));
    if (!address.username.empty() || !address.password.empty()) {
        const std::string authorization =
            "Authorization: Basic " + encode_base64(core::percent_decode(address.username) + ":" +
                                                    core::percent_decode(address.password));
        // Appended to a list that has a head already: the head stays, NULL means it failed.
        if (!m_headers || curl_slist_append(m_headers.get(), authorization.c_str()) == nullptr) {
            return "the address cannot be handed to the HTTP client";
        }
    }
    // libcurl reads http_proxy, HTTPS_PROXY, ALL_PROXY and NO_PROXY in
    // either case, but never the upper-case HTTP_PROXY; that one is handed
    // over here (NO_PROXY still applies to it).
    const char* lower_http_proxy = std::getenv("http_proxy");
    const char* upper_http_proxy = std::getenv("HTTP_PROXY");
    const char* proxy = address.scheme == "http" && lower_http_proxy == nullptr ? upper_http_proxy : nullptr;
    const bool ok = m_headers && curl_easy_setopt(curl, CURLOPT_HTTPHEADER, m_headers.get()) == CURLE_OK &&
                    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count())) == CURLE_OK &&
                    curl_easy_setopt(curl, CURLOPT_PROXY, proxy) == CURLE_OK &&
                    curl_easy_setopt(curl, CURLOPT_URL, sent.c_str()) == CURLE_OK;
    if (!ok) {
        return "the address cannot be handed to the HTTP client";
    }
    m_exchange = Exchange{};
    m_error.fill('\0');
    return std::nullopt;
}

std::variant<FetchResponse, FetchFailure> Client::get(url::Url address) {
    const auto deadline = std::chrono::steady_clock::now() + m_settings.time_limit;
    ensure_curl_initialised();
    m_curl.reset(curl_easy_init());
    std::string sent = request_address(address);
    if (!m_curl) {
        return send_failure(sent, "the HTTP client cannot be created");
    }
    CURL* curl = m_curl.get();
    // Redirects are followed here, not by libcurl, so that every target
    // passes the address check before it is contacted. No cookie engine is
    // turned on and no Accept-Encoding is asked for.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, k_importer_user_agent.data());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    // A proxy's answer to CONNECT is not the site's response head: without
    // it a refused tunnel ends as a send failure, not as a body failure.
    curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_error.data());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &m_exchange);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_exchange);
    // A stalled server ends the call: no connection within 30 s, under one
    // byte a second for a minute, or the whole call's time limit (prepare).
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    if (!m_settings.ca_file.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_settings.ca_file.c_str());
    }

    for (int redirects = 0;; ++redirects) {
        if (const std::optional<std::string> refused = prepare(address, sent, deadline)) {
            return send_failure(sent, *refused);
        }
        const CURLcode code = curl_easy_perform(curl);
        const std::string reason =
            m_error[0] != '\0' ? std::string(m_error.data()) : curl_easy_strerror(code);
        if (!m_exchange.head_complete) {
            return send_failure(sent, code == CURLE_OK ? "no response arrived" : reason);
        }
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (is_followed_redirect(status) && m_exchange.location) {
            if (redirects == k_redirect_limit) {
                return redirect_failure(sent, "too many redirects");
            }
            core::Result<url::Url> target =
                allowed_listing_url(*m_exchange.location, m_settings.hosts, &address, m_settings.test_ports);
            if (!target) {
                return redirect_failure(sent,
                                        "the target " + *m_exchange.location + " is not an allowed address");
            }
            // What came encrypted never goes on in clear: credentials of the address, the page asked for.
            if (address.scheme == "https" && target.value().scheme != "https") {
                return redirect_failure(sent,
                                        "the target " + *m_exchange.location + " leaves https for http");
            }
            address = std::move(target).value();
            sent = request_address(address);
            continue;
        }
        if (status >= 400 && status <= 599) {
            std::string description =
                status < 500 ? "HTTP status client error (" : "HTTP status server error (";
            description += std::to_string(status);
            if (!m_exchange.reason.empty()) {
                description += ' ';
                description += m_exchange.reason;
            }
            description += ") for url (";
            description += sent;
            description += ')';
            return FetchFailure{.stage = FetchStage::status, .description = std::move(description)};
        }
        if (code != CURLE_OK) {
            std::string description = "error reading the body for url (";
            description += sent;
            description += "): ";
            description += m_exchange.body_too_large
                               ? "the body is larger than " + std::to_string(k_body_limit) + " bytes"
                               : reason;
            return FetchFailure{.stage = FetchStage::body, .description = std::move(description)};
        }
        return FetchResponse{.status = status,
                             .content_type = std::move(m_exchange.content_type),
                             .body = std::move(m_exchange.body)};
    }
}

}  // namespace

std::variant<FetchResponse, FetchFailure> get_listing(const url::Url& address,
                                                      const FetchSettings& settings) {
    Client client(settings);
    return client.get(address);
}

}  // namespace vitrova::commands
