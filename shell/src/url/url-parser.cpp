// The basic URL parser of the URL Standard, for the special schemes http and
// https only: its state machine, without state overrides (nothing here sets
// parts of an existing URL).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/ascii.h"
#include "url/host.h"
#include "url/percent-encoding.h"
#include "url/url.h"

namespace vitrova::url {

namespace {

// Each round of run reads one byte, or the end of input, in the current state.
enum class State : std::uint8_t {
    scheme_start,
    scheme,
    no_scheme,
    special_relative_or_authority,
    relative,
    relative_slash,
    special_authority_slashes,
    special_authority_ignore_slashes,
    authority,
    host,
    port,
    path_start,
    path,
    query,
    fragment,
};

// at returns this past the input, so the end is never mistaken for a byte value.
constexpr int k_end = -1;

[[nodiscard]] bool is_alpha(int c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
[[nodiscard]] bool is_digit(int c) noexcept {
    return c >= '0' && c <= '9';
}
// "%2E" counts as well, since the comparison is made on the lowercased text.
[[nodiscard]] bool is_single_dot(std::string_view segment) {
    return segment == "." || core::ascii_lower(segment) == "%2e";
}

[[nodiscard]] bool is_double_dot(std::string_view segment) {
    const std::string s = core::ascii_lower(segment);
    return s == ".." || s == ".%2e" || s == "%2e." || s == "%2e%2e";
}

// Only http and https reach here, so any scheme but https gets 80.
[[nodiscard]] std::uint16_t default_port(std::string_view scheme) noexcept {
    return scheme == "https" ? 443 : 80;
}

// Leading and trailing C0 controls and spaces go, and every tab and newline.
[[nodiscard]] std::string preprocess(std::string_view input) {
    // Every byte up to 0x20 counts, space included.
    while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) {
        input.remove_prefix(1);
    }
    while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) {
        input.remove_suffix(1);
    }
    std::string out;
    out.reserve(input.size());
    for (const char c : input) {
        // Tabs and newlines are dropped from the middle too, so a newline inside "http" does not
        // split the scheme.
        if (c != '\t' && c != '\n' && c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

// Holds the whole parse: run walks m_input once, builds m_url and gathers pending bytes in
// m_buffer. parse_url makes one Parser per call.
class Parser {
public:
    Parser(std::string input, const Url* base) : m_input(std::move(input)), m_base(base) {}

    ParseOutcome run();

private:
    // Bytes are read as unsigned, 0 to 255, so a high byte is never negative and never k_end.
    [[nodiscard]] int at(std::size_t i) const noexcept {
        return i < m_input.size() ? static_cast<unsigned char>(m_input[i]) : k_end;
    }
    [[nodiscard]] bool remaining_starts_with(char c) const noexcept {
        return at(m_pointer + 1) == static_cast<unsigned char>(c);
    }
    static ParseOutcome fail(ParseFailure failure = ParseFailure::invalid) {
        return ParseOutcome{.url = std::nullopt, .failure = failure};
    }
    void copy_authority_from_base() {
        m_url.username = m_base->username;
        m_url.password = m_base->password;
        m_url.host = m_base->host;
        m_url.port = m_base->port;
    }
    void shorten_path() {
        if (!m_url.path.empty()) {
            m_url.path.pop_back();
        }
    }
    // Steps back one byte so the next round reads the same byte again; at the
    // start this wraps round, which the loop's increment undoes.
    void reprocess() noexcept { --m_pointer; }
    // '?' starts an empty query and '#' an empty fragment; false for any other
    // byte, which leaves the state as it is.
    bool start_query_or_fragment(int c) {
        if (c == '?') {
            m_url.query = "";
            m_state = State::query;
        } else if (c == '#') {
            m_url.fragment = "";
            m_state = State::fragment;
        } else {
            return false;
        }
        return true;
    }
    // The buffer becomes the URL's host; false when it is empty or no valid host.
    [[nodiscard]] bool take_host() {
        if (m_buffer.empty()) {
            return false;
        }
        std::optional<std::string> host = parse_host(m_buffer);
        if (!host) {
            return false;
        }
        m_url.host = std::move(*host);
        m_buffer.clear();
        return true;
    }

    std::string m_input;
    // May be null; each state that reads it is reached only after a null base has been ruled out.
    const Url* m_base;
    Url m_url;
    std::string m_buffer;
    std::size_t m_pointer{0};
    State m_state{State::scheme_start};
    // Set by the first '@', so that any later '@' is put back into the text before it.
    bool m_at_sign_seen{false};
    // True between '[' and ']', so the colons of an IPv6 address are not taken for the port
    // separator.
    bool m_inside_brackets{false};
    // Set by the first ':' of the credentials and kept across '@'-separated flushes; later colons
    // are percent-encoded into the password.
    bool m_password_token_seen{false};
};

ParseOutcome Parser::run() {
    // The loop runs one extra round with c equal to k_end, so every state sees the end of input.
    for (;; ++m_pointer) {
        const int c = at(m_pointer);
        switch (m_state) {
            case State::scheme_start:
                if (is_alpha(c)) {
                    m_buffer.push_back(core::ascii_lower(static_cast<char>(c)));
                    m_state = State::scheme;
                } else {
                    m_state = State::no_scheme;
                    reprocess();
                }
                break;

            case State::scheme:
                if (is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.') {
                    m_buffer.push_back(core::ascii_lower(static_cast<char>(c)));
                } else if (c == ':') {
                    // Any other scheme is refused with its own failure, for example "ftp:" or
                    // "mailto:".
                    if (m_buffer != "http" && m_buffer != "https") {
                        return fail(ParseFailure::unsupported_scheme);
                    }
                    m_url.scheme = std::move(m_buffer);
                    m_buffer.clear();
                    if (m_base != nullptr && m_base->scheme == m_url.scheme) {
                        m_state = State::special_relative_or_authority;
                    } else {
                        m_state = State::special_authority_slashes;
                    }
                } else {
                    m_buffer.clear();
                    m_state = State::no_scheme;
                    // No ':' ended the scheme, so the bytes read so far are not one. Wrapping the
                    // pointer makes the increment restart at byte 0, in no_scheme.
                    m_pointer = static_cast<std::size_t>(-1);
                }
                break;

            case State::no_scheme:
                if (m_base == nullptr) {
                    return fail();
                }
                m_state = State::relative;
                reprocess();
                break;

            case State::special_relative_or_authority:
                // Both slashes are consumed: one by this increment and one by the loop's.
                if (c == '/' && remaining_starts_with('/')) {
                    m_state = State::special_authority_ignore_slashes;
                    ++m_pointer;
                } else {
                    m_state = State::relative;
                    reprocess();
                }
                break;

            case State::relative:
                m_url.scheme = m_base->scheme;
                if (c == '/' || c == '\\') {
                    m_state = State::relative_slash;
                } else {
                    copy_authority_from_base();
                    m_url.path = m_base->path;
                    m_url.query = m_base->query;
                    if (!start_query_or_fragment(c) && c != k_end) {
                        m_url.query.reset();
                        shorten_path();
                        m_state = State::path;
                        reprocess();
                    }
                }
                break;

            case State::relative_slash:
                // A second slash starts a new authority. Otherwise the base's authority is kept
                // and the path starts afresh, since m_url's path is still empty.
                if (c == '/' || c == '\\') {
                    m_state = State::special_authority_ignore_slashes;
                } else {
                    copy_authority_from_base();
                    m_state = State::path;
                    reprocess();
                }
                break;

            case State::special_authority_slashes:
                // Missing slashes are tolerated: "http:h" still takes h as its host, because the
                // next state skips any run of slashes or backslashes.
                m_state = State::special_authority_ignore_slashes;
                if (c == '/' && remaining_starts_with('/')) {
                    ++m_pointer;
                } else {
                    reprocess();
                }
                break;

            case State::special_authority_ignore_slashes:
                if (c != '/' && c != '\\') {
                    m_state = State::authority;
                    reprocess();
                }
                break;

            case State::authority:
                if (c == '@') {
                    if (m_at_sign_seen) {
                        m_buffer.insert(0, "%40");
                    }
                    m_at_sign_seen = true;
                    for (const char b : m_buffer) {
                        if (b == ':' && !m_password_token_seen) {
                            m_password_token_seen = true;
                            continue;
                        }
                        append_encoded(m_password_token_seen ? m_url.password : m_url.username,
                                       static_cast<unsigned char>(b), EncodeSet::userinfo);
                    }
                    m_buffer.clear();
                } else if (c == k_end || c == '/' || c == '?' || c == '#' || c == '\\') {
                    if (m_at_sign_seen && m_buffer.empty()) {
                        return fail();
                    }
                    // Rewinds to the first byte of the buffered text so the host state reads it
                    // again; the extra 1 offsets the loop's increment. Without an '@' this rereads
                    // the whole authority.
                    m_pointer -= m_buffer.size() + 1;
                    m_buffer.clear();
                    m_state = State::host;
                } else {
                    m_buffer.push_back(static_cast<char>(c));
                }
                break;

            case State::host:
                if (c == ':' && !m_inside_brackets) {
                    if (!take_host()) {
                        return fail();
                    }
                    m_state = State::port;
                } else if (c == k_end || c == '/' || c == '?' || c == '#' || c == '\\') {
                    // The delimiter is left for path_start to read.
                    reprocess();
                    if (!take_host()) {
                        return fail();
                    }
                    m_state = State::path_start;
                } else {
                    // Brackets only toggle the flag; whether they enclose the host properly is
                    // decided by parse_host.
                    if (c == '[') {
                        m_inside_brackets = true;
                    } else if (c == ']') {
                        m_inside_brackets = false;
                    }
                    m_buffer.push_back(static_cast<char>(c));
                }
                break;

            case State::port:
                if (is_digit(c)) {
                    m_buffer.push_back(static_cast<char>(c));
                } else if (c == k_end || c == '/' || c == '?' || c == '#' || c == '\\') {
                    if (!m_buffer.empty()) {
                        // Checking after each digit keeps a long port from overflowing: "99999"
                        // fails on its last digit.
                        std::uint32_t port = 0;
                        for (const char d : m_buffer) {
                            port = port * 10 + static_cast<std::uint32_t>(d - '0');
                            if (port > 65535) {
                                return fail();
                            }
                        }
                        if (port == default_port(m_url.scheme)) {
                            m_url.port.reset();
                        } else {
                            m_url.port = static_cast<std::uint16_t>(port);
                        }
                        m_buffer.clear();
                    }
                    m_state = State::path_start;
                    reprocess();
                } else {
                    return fail();
                }
                break;

            case State::path_start:
                m_state = State::path;
                // One leading slash is consumed; any other byte is read again in path.
                if (c != '/' && c != '\\') {
                    reprocess();
                }
                break;

            case State::path:
                if (c == k_end || c == '/' || c == '\\' || c == '?' || c == '#') {
                    const bool slash = c == '/' || c == '\\';
                    // A ".." segment removes the last one. At the end, or before '?' or '#', an
                    // empty segment follows, so "/a/b/.." gives /a/ and "/a/b/../c" gives /a/c.
                    if (is_double_dot(m_buffer)) {
                        shorten_path();
                        if (!slash) {
                            m_url.path.emplace_back();
                        }
                    } else if (is_single_dot(m_buffer)) {
                        // "/a/./b" gives /a/b, and "/a/." gives /a/ through the empty segment.
                        if (!slash) {
                            m_url.path.emplace_back();
                        }
                    } else {
                        m_url.path.push_back(m_buffer);
                    }
                    m_buffer.clear();
                    // At the end or at a slash this returns false, and the state stays path.
                    start_query_or_fragment(c);
                } else {
                    // The buffer holds encoded bytes, and '.' and '%' pass unchanged, so dot
                    // segments written as "%2e" are still recognised.
                    append_encoded(m_buffer, static_cast<unsigned char>(c), EncodeSet::path);
                }
                break;

            case State::query:
                // Only the first '#' ends the query; later '#' bytes are kept in the fragment,
                // whose set does not encode them.
                if (c == '#') {
                    m_url.fragment = "";
                    m_state = State::fragment;
                } else if (c != k_end) {
                    append_encoded(*m_url.query, static_cast<unsigned char>(c), EncodeSet::special_query);
                }
                break;

            case State::fragment:
                if (c != k_end) {
                    append_encoded(*m_url.fragment, static_cast<unsigned char>(c), EncodeSet::fragment);
                }
                break;
        }
        // After the end-of-input round the pointer equals the size and the loop stops. A reprocess
        // in that round steps the pointer back, so the end is read once more in the new state.
        if (m_pointer == m_input.size()) {
            break;
        }
    }
    return ParseOutcome{.url = std::move(m_url), .failure = ParseFailure::invalid};
}

}  // namespace

ParseOutcome parse_url(std::string_view input, const Url* base) {
    // The input is trimmed and stripped of tabs and newlines before any state sees it.
    return Parser(preprocess(input), base).run();
}

}  // namespace vitrova::url
