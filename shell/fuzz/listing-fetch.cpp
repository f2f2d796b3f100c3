// The listing fetch against any HTTP answer: a server on 127.0.0.1, in this process, replies to
// each request with the next part of the input (parts are separated by "@@NEXT@@"; "@@PORT@@"
// stands for its port), so redirects lead wherever the input says. Names under .localhost reach it.
// - the page's text, and every error text, is well-formed UTF-8; a photograph is a data URL of
//   printable ASCII;
// - no request reaches a host that is not one of the listing hosts.

#include "commands/listing-fetch.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/ascii.h"
#include "core/file-descriptor.h"
#include "core/utf8.h"
#include "property.h"

namespace {

using namespace vitrova;
using fuzz::require;

constexpr std::string_view k_next = "@@NEXT@@";
constexpr std::string_view k_port = "@@PORT@@";

// These are the fetch's allowed hosts. check_hosts holds every recorded Host to them without
// regard to ASCII case.
const commands::ListingHosts k_hosts{"doruvan-emlak.localhost", "www.doruvan-emlak.localhost",
                                     "ilan-saglayici.localhost"};

// Answers every connection with the next answer and records the Host of every request.
class AnswerServer {
public:
    // The zeroed address has port 0, so the kernel picks a free loopback port, and getsockname
    // reads it back into address.
    AnswerServer() {
        m_socket = core::FileDescriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        require(m_socket.get() >= 0, "the loopback server has a socket");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        require(::bind(m_socket.get(), reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                    ::listen(m_socket.get(), 16) == 0 &&
                    ::getsockname(m_socket.get(), reinterpret_cast<sockaddr*>(&address), &length) == 0,
                "the loopback server listens");
        m_port = ntohs(address.sin_port);
        // The detached thread keeps using this, so the server is never destroyed.
        std::thread([this] { serve(); }).detach();  // for the life of the process
    }

    [[nodiscard]] std::uint16_t port() const { return m_port; }

    // This runs under the mutex because the serving thread reads the answers and writes the hosts.
    // It replaces the answers, restarts at the first one and forgets earlier hosts.
    void expect(std::vector<std::string> answers) {
        const std::scoped_lock lock(m_mutex);
        m_answers = std::move(answers);
        m_next = 0;
        m_hosts.clear();
    }

    [[nodiscard]] std::vector<std::string> hosts() const {
        const std::scoped_lock lock(m_mutex);
        return m_hosts;
    }

private:
    // Connections are handled one at a time. Each reads the request head, records its Host, sends
    // the next answer if one remains, then shuts the connection down. Once the answers run out, a
    // connection gets only the close.
    void serve() {
        for (;;) {
            const core::FileDescriptor client(::accept4(m_socket.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (client.get() < 0) {
                continue;
            }
            // The two-second receive timeout stops a client that never ends its head from holding
            // the single serving thread.
            const timeval wait{.tv_sec = 2, .tv_usec = 0};
            ::setsockopt(client.get(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            std::string request;
            char buffer[4096];
            // Reading stops at the blank line that ends the head, at 64 KiB, or on a failed read;
            // any body is not read.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                const ssize_t got = ::recv(client.get(), buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(got));
            }
            std::string answer;
            {
                const std::scoped_lock lock(m_mutex);
                m_hosts.push_back(host_of(request));
                if (m_next < m_answers.size()) {
                    answer = m_answers[m_next++];
                }
            }
            // send may write less than asked, hence the loop. MSG_NOSIGNAL keeps a peer that has
            // closed from raising SIGPIPE.
            for (std::size_t sent = 0; sent < answer.size();) {
                const ssize_t put =
                    ::send(client.get(), answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (put <= 0) {
                    break;
                }
                sent += static_cast<std::size_t>(put);
            }
            ::shutdown(client.get(), SHUT_RDWR);
        }
    }

    // The Host header's name, without the port; "<none>" without one.
    static std::string host_of(std::string_view request) {
        // Lines start after the request line. "GET / HTTP/1.1\r\nHost: a.localhost:8080\r\n\r\n"
        // gives "a.localhost".
        std::size_t at = request.find("\r\n");
        while (at != std::string_view::npos && at + 2 < request.size()) {
            const std::size_t end = request.find("\r\n", at + 2);
            // When no further CRLF follows, end is npos and substr takes the rest of the request.
            const std::string_view line = request.substr(at + 2, end - at - 2);
            if (line.size() > 5 && core::equal_ignoring_ascii_case(line.substr(0, 5), "host:")) {
                std::string_view host = line.substr(5);
                while (host.starts_with(' ')) host.remove_prefix(1);
                const std::size_t colon = host.rfind(':');
                // Only a colon after any ']' is cut as a port. "[::1]:80" gives "[::1]", and
                // "[::1]" stays whole.
                if (colon != std::string_view::npos && host.find(']', colon) == std::string_view::npos) {
                    host = host.substr(0, colon);
                }
                return std::string(host);
            }
            at = end;
        }
        return "<none>";
    }

    core::FileDescriptor m_socket;
    std::uint16_t m_port{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_answers;
    std::size_t m_next{0};
    std::vector<std::string> m_hosts;
};

AnswerServer& server() {
    // This is never deleted, because the detached serving thread uses it until the process ends.
    static AnswerServer* const k_server = new AnswerServer();  // lives as long as the process
    return *k_server;
}

// Every port marker is replaced first, then the text is split at each next marker. "A@@NEXT@@B"
// gives "A" and "B", and an input without markers is one answer.
std::vector<std::string> answers_of(std::string_view input, std::uint16_t port) {
    std::string text(input);
    for (std::size_t at = text.find(k_port); at != std::string::npos; at = text.find(k_port, at)) {
        text.replace(at, k_port.size(), std::to_string(port));
    }
    std::vector<std::string> answers;
    std::size_t start = 0;
    for (std::size_t at = text.find(k_next); at != std::string::npos; at = text.find(k_next, start)) {
        answers.push_back(text.substr(start, at - start));
        start = at + k_next.size();
    }
    answers.push_back(text.substr(start));
    return answers;
}

void check_hosts() {
    for (const std::string& host : server().hosts()) {
        bool allowed = false;
        for (const std::string& listing_host : k_hosts) {
            allowed = allowed || core::equal_ignoring_ascii_case(host, listing_host);
        }
        require(allowed, "no request reaches a host that is not allowed", host);
    }
}

}  // namespace

// libFuzzer calls this once, before any input.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // The server is on loopback: a proxy of the environment must not stand in between.
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
        ::unsetenv(name);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AnswerServer& answers = server();
    const std::vector<std::string> parts = answers_of(fuzz::as_text(data, size), answers.port());
    const commands::FetchSettings settings{.hosts = k_hosts, .time_limit = std::chrono::seconds(5)};
    const std::string address =
        "http://doruvan-emlak.localhost:" + std::to_string(answers.port()) + "/ilan/1";

    // The same answers are laid out again for each fetch, so both fetches meet the same replies
    // and each one's hosts are checked on their own.
    answers.expect(parts);
    const core::Result<std::string> page = commands::fetch_listing_html(address, settings);
    check_hosts();
    // On failure the error's message is checked instead of the page.
    const std::string& page_text = page ? page.value() : page.error().message;
    require(core::is_valid_utf8(page_text), page ? "a page's text is UTF-8" : "a fetch's error text is UTF-8",
            page_text);

    answers.expect(parts);
    const core::Result<std::string> image = commands::fetch_image_data_url(address, settings);
    check_hosts();
    if (image) {
        require(image.value().starts_with("data:"), "a photograph is a data URL");
        // Every character must lie from space to tilde.
        for (const char c : image.value()) {
            require(c >= ' ' && c <= '~', "a photograph's data URL is printable ASCII");
        }
    } else {
        require(core::is_valid_utf8(image.error().message), "a fetch's error text is UTF-8",
                image.error().message);
    }
    return 0;
}
