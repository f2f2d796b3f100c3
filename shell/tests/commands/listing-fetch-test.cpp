// The two fetch commands against the loopback listing site, over HTTP and
// HTTPS (a certificate authority made for the run, given to the client).

#include "commands/listing-fetch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/command-table.h"
#include "call-fixtures.h"
#include "commands/text-encoding.h"
#include "core/utf8.h"
#include "ipc/invoke-handler.h"
#include "listing-site.h"

namespace vitrova::commands {
namespace {

namespace fs = std::filesystem;
using testing_support::ListingSite;

constexpr std::string_view k_web = "doruvan-emlak.localhost";
constexpr std::string_view k_www = "www.doruvan-emlak.localhost";
constexpr std::string_view k_provider = "ilan-saglayici.localhost";
const std::string k_fffd = "\xEF\xBF\xBD";

class ListingFetch : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The site is on loopback: a proxy of the environment must not stand in between.
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        s_folder =
            new fs::path(fs::temp_directory_path() / ("vitrova-listing-fetch-" + std::to_string(::getpid())));
        const testing_support::TestCertificates certificates =
            testing_support::make_test_certificates(*s_folder);
        s_http = new ListingSite();
        s_https = new ListingSite(certificates.certificate, certificates.key);
        s_settings =
            new FetchSettings{.hosts = {std::string(k_web), std::string(k_www), std::string(k_provider)},
                              .test_ports = {.http = static_cast<std::uint16_t>(s_http->port()),
                                             .https = static_cast<std::uint16_t>(s_https->port())},
                              .ca_file = certificates.ca.string()};
    }
    static void TearDownTestSuite() {
        delete s_settings;
        delete s_https;
        delete s_http;
        fs::remove_all(*s_folder);
        delete s_folder;
    }

    static std::string http(std::string_view path, std::string_view host = k_web) {
        return s_http->at("http", host, path);
    }
    static std::string https(std::string_view path, std::string_view host = k_web) {
        return s_https->at("https", host, path);
    }
    static std::string page(const std::string& address) {
        core::Result<std::string> text = fetch_listing_html(address, *s_settings);
        return text ? text.value() : "<error> " + text.error().message;
    }
    // A page of a site on another loopback port than the suite's HTTP site.
    static std::string page_on_port(const std::string& address, int http_port) {
        FetchSettings settings = *s_settings;
        settings.test_ports.http = static_cast<std::uint16_t>(http_port);
        core::Result<std::string> text = fetch_listing_html(address, settings);
        return text ? text.value() : "<error> " + text.error().message;
    }
    static std::string image(const std::string& address) {
        core::Result<std::string> data_url = fetch_image_data_url(address, *s_settings);
        return data_url ? data_url.value() : "<error> " + data_url.error().message;
    }
    static std::vector<std::string> requests_seen() {
        return nlohmann::json::parse(page(http("/requests"))).get<std::vector<std::string>>();
    }

    // NOLINTBEGIN(cppcoreguidelines-owning-memory): shared by the suite, freed in TearDownTestSuite
    static inline fs::path* s_folder = nullptr;
    static inline ListingSite* s_http = nullptr;
    static inline ListingSite* s_https = nullptr;
    static inline FetchSettings* s_settings = nullptr;
    // NOLINTEND(cppcoreguidelines-owning-memory)
};

TEST_F(ListingFetch, PageIsTheBodyAsUtf8WhateverCharsetTheHeaderNames) {
    const std::string expected = "\xEF\xBB\xBF<p>Deniz manzaral\xC4\xB1 villa, 3+1</p>";
    EXPECT_EQ(page(http("/page")), expected);
    EXPECT_EQ(page(https("/page", k_www)), expected);
    EXPECT_EQ(page(https("/page", k_provider)), expected);
    EXPECT_EQ(page(http("/code-page")), k_fffd + "i" + k_fffd + "li'de ev");
    EXPECT_EQ(page(http("/empty")), "");
}

TEST_F(ListingFetch, SendsTheImporterHeadersAndUrlCredentialsAsBasicAuthentication) {
    const nlohmann::json plain = nlohmann::json::parse(page(http("/echo")));
    EXPECT_EQ(plain.at("user-agent"), "Mozilla/5.0 (Windows NT 10.0; Win64; x64) VitrovaImporter/1.0");
    EXPECT_EQ(plain.at("accept"), "*/*");
    EXPECT_FALSE(plain.contains("accept-encoding"));
    EXPECT_FALSE(plain.contains("authorization"));

    const std::string with_user = "http://ali:gizli%20s%C3%B6z@" + std::string(k_web) + ":" +
                                  std::to_string(s_http->port()) + "/echo#fragment";
    const nlohmann::json authorised = nlohmann::json::parse(page(with_user));
    EXPECT_EQ(authorised.at("authorization"), "Basic " + encode_base64("ali:gizli s\xC3\xB6z"));

    // Every credential byte goes as written, a NUL too: never a credential cut short.
    const std::string host = std::string(k_web) + ":" + std::to_string(s_http->port());
    using namespace std::string_literals;
    const struct {
        std::string userinfo;
        std::string sent;
    } credentials[] = {
        {"ali%00admin:gizli", "ali\0admin:gizli"s},
        {"ali:gizli%00x", "ali:gizli\0x"s},
        {"%00:%00", "\0:\0"s},
        {":parola", ":parola"},
        {"ali", "ali:"},
    };
    for (const auto& credential : credentials) {
        const std::string answer = page("http://" + credential.userinfo + "@" + host + "/echo");
        ASSERT_FALSE(answer.starts_with("<error>")) << credential.userinfo << " " << answer;
        EXPECT_EQ(nlohmann::json::parse(answer).at("authorization"),
                  "Basic " + encode_base64(credential.sent))
            << credential.userinfo;
    }

    // A cookie set on the way is not sent on.
    const nlohmann::json after_cookie = nlohmann::json::parse(page(http("/cookie-then-echo")));
    EXPECT_FALSE(after_cookie.contains("cookie"));
}

TEST_F(ListingFetch, ImageIsADataUrlOfTheBodyWithTheTypeTheServerNames) {
    std::string body;
    for (int round = 0; round < 3; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            body.push_back(static_cast<char>(byte));
        }
    }
    body += std::string("\x00\xFF", 2);
    const std::string base64 = encode_base64(body);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/image?type=image/png", "image/png"},
        {"/image?type=image/png;%20charset=binary", "image/png"},
        {"/image?type=image/svg%2Bxml", "image/svg+xml"},
        {"/image", "image/jpeg"},
        {"/image?type=image/p%E9ng", "image/jpeg"},
    };
    for (const auto& [path, mime] : cases) {
        EXPECT_EQ(image(http(path)), "data:" + mime + ";base64," + base64) << path;
    }
    EXPECT_EQ(image(https("/image?type=image/png")), "data:image/png;base64," + base64);
    EXPECT_EQ(image(http("/empty")), "data:image/gif;base64,");
}

// A photo is shown as its data URL: a type that is not an image's would make it a page of the server's.
TEST_F(ListingFetch, AnAnswerThatIsNotAnImageIsThePhotoCommandsFailure) {
    for (const std::string_view type : {"text/html", "text/html;base64,PHNjcmlwdD4", "image/webp%20;%20q=1",
                                        "", "application/octet-stream", "image/png,%3Cscript%3E"}) {
        const std::string answer = image(http("/image?type=" + std::string(type)));
        EXPECT_TRUE(answer.starts_with("<error> Gorsel verisi okunamadi: the type "))
            << type << " " << answer;
        EXPECT_NE(answer.find("is not an image type"), std::string::npos) << answer;
    }
}

TEST_F(ListingFetch, OnlyTheSchemesDefaultPortOrTheTestServersIsContacted) {
    // The test servers' ports are allowed for their own scheme only; any other port is refused unsent.
    const std::string https_port = std::to_string(s_https->port());
    const std::string http_port = std::to_string(s_http->port());
    EXPECT_EQ(page("http://" + std::string(k_web) + ":" + https_port + "/port-1"),
              "<error> Bu adresten ilan aktarmaya izin verilmiyor.");
    EXPECT_EQ(image("https://" + std::string(k_www) + ":" + http_port + "/port-2"),
              "<error> Bu adresten ilan aktarmaya izin verilmiyor.");
    FetchSettings no_test_ports = *s_settings;
    no_test_ports.test_ports = {};
    const core::Result<std::string> other_port = fetch_listing_html(http("/port-3"), no_test_ports);
    ASSERT_FALSE(other_port.ok());
    EXPECT_EQ(other_port.error().message, "Bu adresten ilan aktarmaya izin verilmiyor.");
    // Nor is a redirect followed to another port.
    const std::string redirected = page(http("/redirect?to=http://" + std::string(k_web) + ":6379/port-4"));
    EXPECT_TRUE(redirected.starts_with("<error> Ilan sayfasi okunamadi: ")) << redirected;
    const std::vector<std::string> seen = requests_seen();
    for (const char* path : {"/port-1", "/port-2", "/port-3", "/port-4"}) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), path), 0) << path;
    }
}

TEST_F(ListingFetch, ARedirectFromHttpsToHttpIsNeverFollowed) {
    for (const std::string_view status : {"301", "302", "307"}) {
        const std::string to_http = http("/downgraded-target");
        const std::string answer = page(https("/redirect?status=" + std::string(status) + "&to=" + to_http));
        EXPECT_TRUE(answer.starts_with("<error> Ilan sayfasi okunamadi: ")) << answer;
        EXPECT_NE(answer.find("leaves https for http"), std::string::npos) << answer;
        const std::string image_answer = image(https("/redirect?to=" + to_http, k_provider));
        EXPECT_TRUE(image_answer.starts_with("<error> Gorsel okunamadi: ")) << image_answer;
    }
    const std::vector<std::string> seen = requests_seen();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "/downgraded-target"), 0);
}

TEST_F(ListingFetch, StatusesFrom400To599AreFailuresNamingTheStatus) {
    const std::string not_found = page(http("/status/404"));
    EXPECT_TRUE(not_found.starts_with("<error> Ilan sayfasi hata dondu: ")) << not_found;
    EXPECT_NE(not_found.find("404 Not Found"), std::string::npos) << not_found;
    const std::string image_not_found = image(https("/status/404"));
    EXPECT_TRUE(image_not_found.starts_with("<error> Gorsel hata dondu: ")) << image_not_found;
    EXPECT_NE(image_not_found.find("404"), std::string::npos) << image_not_found;
    const std::string server_error = page(http("/status/503"));
    EXPECT_TRUE(server_error.starts_with("<error> Ilan sayfasi hata dondu: ")) << server_error;
    EXPECT_NE(server_error.find("503"), std::string::npos) << server_error;
    // Other statuses are answers like any other.
    EXPECT_EQ(page(http("/status/204")), "");
    EXPECT_EQ(page(http("/status/399")), "<p>yok</p>");
    EXPECT_EQ(page(http("/status/600")), "<p>yok</p>");
}

TEST_F(ListingFetch, ErrorTextsAreUtf8WhateverBytesTheServerQuotes) {
    struct Case {
        std::string path;
        std::string quoted;  // the server's bytes as the error text shows them
    };
    const std::vector<Case> cases{
        {"/status/404?reason=Bulunamad%FD", "404 Bulunamad" + k_fffd},
        {"/raw-redirect?to=http://elsewhere%C3.localhost/", "http://elsewhere" + k_fffd + ".localhost/"},
        {"/raw-redirect?to=ftp://x%E2%82/", "ftp://x" + k_fffd + "/"},
    };
    for (const Case& test : cases) {
        const std::string answer = page(http(test.path));
        EXPECT_TRUE(core::is_valid_utf8(answer)) << test.path;
        EXPECT_NE(answer.find(test.quoted), std::string::npos) << test.path << ": " << answer;
    }
}

TEST_F(ListingFetch, FollowsTenRedirectsBetweenAllowedAddressesButNotEleven) {
    EXPECT_EQ(page(http("/hops/10")), "arrived");
    const std::string eleven = page(http("/hops/11"));
    EXPECT_TRUE(eleven.starts_with("<error> Ilan sayfasi okunamadi: ")) << eleven;
    EXPECT_NE(eleven.find("redirect"), std::string::npos) << eleven;
    const std::string image_eleven = image(http("/hops/11"));
    EXPECT_TRUE(image_eleven.starts_with("<error> Gorsel okunamadi: ")) << image_eleven;

    // Across schemes and hosts of the list, with every redirect status.
    for (const std::string_view status : {"301", "302", "303", "307", "308"}) {
        EXPECT_EQ(
            page(http("/redirect?status=" + std::string(status) + "&to=" + https("/hops/0", k_provider))),
            "arrived")
            << status;
    }
    // A redirect status without a target is the answer itself.
    EXPECT_EQ(page(http("/redirect-without-location")), "stays");
}

TEST_F(ListingFetch, RedirectTargetsOffTheListAreNeverContacted) {
    const std::string off_list =
        "http://elsewhere.localhost:" + std::to_string(s_http->port()) + "/off-list-target";
    const std::string loopback = "http://127.0.0.1:" + std::to_string(s_http->port()) + "/loopback-target";
    for (const std::string& target : {off_list, loopback, std::string("ftp://") + std::string(k_web) + "/x",
                                      std::string("http://[::1/")}) {
        const std::string answer = page(http("/redirect?to=" + target));
        EXPECT_TRUE(answer.starts_with("<error> Ilan sayfasi okunamadi: ")) << target << " " << answer;
    }
    const std::string image_answer = image(http("/redirect?to=" + off_list));
    EXPECT_TRUE(image_answer.starts_with("<error> Gorsel okunamadi: ")) << image_answer;
    const std::vector<std::string> seen = requests_seen();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "/off-list-target"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "/loopback-target"), 0);
}

TEST_F(ListingFetch, RefusedAddressesSendNothing) {
    const std::string port = std::to_string(s_http->port());
    EXPECT_EQ(page("http://127.0.0.1:" + port + "/refused-1"),
              "<error> Bu adresten ilan aktarmaya izin verilmiyor.");
    EXPECT_EQ(image("http://localhost:" + port + "/refused-2"),
              "<error> Bu adresten ilan aktarmaya izin verilmiyor.");
    EXPECT_EQ(page("HTTP://" + std::string(k_web) + ":" + port + "/refused-3"),
              "<error> Sadece http/https adresleri desteklenir.");
    EXPECT_EQ(image("http://"), "<error> Gecersiz URL.");
    const std::vector<std::string> seen = requests_seen();
    for (const char* path : {"/refused-1", "/refused-2", "/refused-3"}) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), path), 0) << path;
    }
}

TEST_F(ListingFetch, ConnectionAndBodyFailuresHaveTheirOwnTexts) {
    // A port nobody listens on: the listing site's own, once it is gone.
    std::string closed;
    int closed_port = 0;
    {
        const ListingSite gone;
        closed = gone.at("http", k_web, "/page");
        closed_port = gone.port();
    }
    const std::string refused = page_on_port(closed, closed_port);
    EXPECT_TRUE(refused.starts_with("<error> Ilan sayfasi okunamadi: ")) << refused;
    EXPECT_GT(refused.size(), std::string_view("<error> Ilan sayfasi okunamadi: ").size());

    // The production client trusts the system's roots, which do not know the test authority.
    const FetchSettings system_roots{
        .hosts = s_settings->hosts, .test_ports = s_settings->test_ports, .ca_file = ""};
    const core::Result<std::string> untrusted = fetch_listing_html(https("/page"), system_roots);
    ASSERT_FALSE(untrusted.ok());
    EXPECT_TRUE(untrusted.error().message.starts_with("Ilan sayfasi okunamadi: "))
        << untrusted.error().message;

    const std::string cut_short = page(http("/truncated"));
    EXPECT_TRUE(cut_short.starts_with("<error> Ilan icerigi okunamadi: ")) << cut_short;
    const std::string image_cut_short = image(http("/truncated"));
    EXPECT_TRUE(image_cut_short.starts_with("<error> Gorsel verisi okunamadi: ")) << image_cut_short;
}

TEST_F(ListingFetch, AStalledServerEndsTheCallAtTheTimeLimitWithThePrefixOfItsStage) {
    FetchSettings short_limit = *s_settings;
    short_limit.time_limit = std::chrono::milliseconds(1500);
    using Command = core::Result<std::string> (*)(std::string_view, const FetchSettings&);
    const struct {
        std::string address;
        Command command;
        std::string_view prefix;
    } cases[] = {
        {http("/drip"), fetch_listing_html, "Ilan icerigi okunamadi: "},
        {https("/drip"), fetch_image_data_url, "Gorsel verisi okunamadi: "},
        {http("/drip-head"), fetch_listing_html, "Ilan sayfasi okunamadi: "},
        {https("/drip-head"), fetch_image_data_url, "Gorsel okunamadi: "},
        {http("/silent"), fetch_listing_html, "Ilan sayfasi okunamadi: "},
        {http("/silent"), fetch_image_data_url, "Gorsel okunamadi: "},
        // Each hop is quick, the five together are not: the limit is the whole call's.
        {http("/slow-hops/5"), fetch_listing_html, "Ilan sayfasi okunamadi: "},
    };
    std::vector<std::future<core::Result<std::string>>> answers;
    for (const auto& c : cases) {
        answers.push_back(std::async(std::launch::async, c.command, c.address, short_limit));
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const core::Result<std::string> answer = answers[i].get();
        ASSERT_FALSE(answer.ok()) << cases[i].address;
        const std::string& text = answer.error().message;
        EXPECT_TRUE(text.starts_with(cases[i].prefix)) << cases[i].address << ": " << text;
        EXPECT_NE(text.find("timed out"), std::string::npos) << cases[i].address << ": " << text;
    }
    // Under the limit the same hops arrive.
    EXPECT_EQ(page(http("/slow-hops/1")), "arrived");
}

TEST_F(ListingFetch, ProxiesOfTheEnvironmentAreUsedInEitherCase) {
    // The proxy is a second listing site: it answers the absolute-form request itself.
    const ListingSite proxy;
    const std::string proxy_address = "http://127.0.0.1:" + std::to_string(proxy.port());
    std::string unreachable;
    int unreachable_port = 0;
    {
        const ListingSite gone;
        unreachable = gone.at("http", k_web, "/echo");
        unreachable_port = gone.port();
    }
    for (const char* name : {"HTTP_PROXY", "http_proxy"}) {
        ::setenv(name, proxy_address.c_str(), 1);
        const std::string answer = page_on_port(unreachable, unreachable_port);
        ::unsetenv(name);
        ASSERT_FALSE(answer.starts_with("<error>")) << name << " " << answer;
        EXPECT_EQ(nlohmann::json::parse(answer).at("host"), unreachable.substr(7, unreachable.size() - 12))
            << name;
    }
    ::setenv("HTTP_PROXY", proxy_address.c_str(), 1);
    ::setenv("NO_PROXY", std::string(k_web).c_str(), 1);
    const std::string bypassed = page_on_port(unreachable, unreachable_port);
    ::unsetenv("HTTP_PROXY");
    ::unsetenv("NO_PROXY");
    EXPECT_TRUE(bypassed.starts_with("<error> Ilan sayfasi okunamadi: ")) << bypassed;
}

TEST_F(ListingFetch, TheCommandTableRunsTheFetchesOnTheNetworkWorkersOnly) {
    for (const ipc::CommandEntry& entry : app::application_commands({.config_dir = *s_folder})) {
        const bool fetches = entry.name.starts_with("fetch_");
        EXPECT_EQ(entry.workers == ipc::Workers::network, fetches) << entry.name;
    }
}

TEST_F(ListingFetch, TheCommandTableRunsBothCommandsOnTheirOwnTasks) {
    std::vector<std::jthread> tasks;
    const ipc::InvokeHandler handler(
        app::application_commands({.config_dir = *s_folder, .fetch = *s_settings}),
        [&tasks](ipc::InvokeHandler::Task task) { tasks.emplace_back(std::move(task)); });

    testing_support::AnswerLog first;
    testing_support::AnswerLog second;
    testing_support::AnswerLog html;
    ipc::Call first_call = testing_support::make_call(
        "fetch_image_data_url", nlohmann::json{{"url", http("/image?type=image/png")}}.dump(), first);
    ipc::Call second_call = testing_support::make_call(
        "fetch_image_data_url", nlohmann::json{{"url", https("/empty")}}.dump(), second);
    ipc::Call html_call = testing_support::make_call("fetch_listing_html",
                                                     nlohmann::json{{"url", http("/hops/2")}}.dump(), html);
    ASSERT_TRUE(handler.dispatch(first_call));
    ASSERT_TRUE(handler.dispatch(second_call));
    ASSERT_TRUE(handler.dispatch(html_call));

    testing_support::AnswerLog missing;
    testing_support::AnswerLog number;
    testing_support::AnswerLog refused;
    ipc::Call missing_call = testing_support::make_call("fetch_listing_html", "{}", missing);
    ipc::Call number_call = testing_support::make_call("fetch_image_data_url", R"({"url":5})", number);
    ipc::Call refused_call =
        testing_support::make_call("fetch_listing_html", R"({"url":"https://example.com/"})", refused);
    ASSERT_TRUE(handler.dispatch(missing_call));
    ASSERT_TRUE(handler.dispatch(number_call));
    ASSERT_TRUE(handler.dispatch(refused_call));

    for (const std::string_view near_miss :
         {"FETCH_LISTING_HTML", "fetch_listing_html ", "fetch_image_data"}) {
        testing_support::AnswerLog log;
        ipc::Call call = testing_support::make_call(std::string(near_miss), R"({"url":"x"})", log);
        EXPECT_FALSE(handler.dispatch(call)) << near_miss;
    }
    tasks.clear();  // joins every task

    ASSERT_TRUE(first.only().ok());
    EXPECT_TRUE(first.only().value().get<std::string>().starts_with("data:image/png;base64,AAECAwQF"));
    ASSERT_TRUE(second.only().ok());
    EXPECT_EQ(second.only().value(), "data:image/gif;base64,");
    ASSERT_TRUE(html.only().ok());
    EXPECT_EQ(html.only().value(), "arrived");
    EXPECT_NE(missing.error_text().find("`url`"), std::string::npos) << missing.error_text();
    EXPECT_NE(number.error_text().find("`url`"), std::string::npos) << number.error_text();
    EXPECT_EQ(refused.error_text(), "Bu adresten ilan aktarmaya izin verilmiyor.");
}

}  // namespace
}  // namespace vitrova::commands
