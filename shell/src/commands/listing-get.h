#pragma once

// One GET of a listing address with libcurl: a client of its own, the
// importer's headers, redirects followed by hand (each target re-checked),
// the status tested and the body read whole.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "commands/listing-hosts.h"
#include "url/url.h"

namespace vitrova::commands {

// The longest one fetch may take, redirects included: a server that answers
// too slowly to trip the low-speed limit (a byte every half second) still
// ends the call. Pages and photographs alike are far smaller than what a
// minute brings in.
inline constexpr std::chrono::milliseconds k_fetch_time_limit{60'000};

struct FetchSettings {
    ListingHosts hosts = built_in_listing_hosts();
    TestPorts test_ports{};  // tests only: their loopback servers' ports
    std::chrono::milliseconds time_limit = k_fetch_time_limit;
    // Tests only: a CA file to trust instead of the system's roots.
    std::string ca_file;
};

enum class FetchStage : std::uint8_t {
    send,    // the request could not be sent or no response head arrived
    status,  // the final status is from 400 to 599
    body,    // the body could not be read whole
};

struct FetchFailure {
    FetchStage stage{FetchStage::send};
    std::string description;  // one line, naming the address where known
};

struct FetchResponse {
    long status{0};
    std::optional<std::string> content_type;  // the first Content-Type header's value
    std::string body;
};

inline constexpr std::string_view k_importer_user_agent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) VitrovaImporter/1.0";
inline constexpr int k_redirect_limit = 10;
// Beyond this the body counts as unreadable; far above any listing page or photograph.
inline constexpr std::size_t k_body_limit = std::size_t{64} * 1024 * 1024;

// address has passed the address check already.
[[nodiscard]] std::variant<FetchResponse, FetchFailure> get_listing(const url::Url& address,
                                                                    const FetchSettings& settings);

}  // namespace vitrova::commands
