/*
 * Checks how serve maps a request path onto a file of a fixed front-end table and which content
 * type it reports. A request is percent-decoded and split into components, which are then joined
 * again. serve first tries the result as it stands, then name plus ".html", then name plus
 * "/index.html", and finally falls back to the entry page "/index.html". The lookup is a
 * FileLookup closure over a map, so a test can also list an entry with no bytes, which serve must
 * treat like an absent file. The last test checks core::percent_decode on its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "assets/serving.h"
#include "core/percent-decoding.h"

namespace vitrova::assets {
namespace {

// Copies the characters into bytes, the form in which both FileLookup results and
// ServedFile::bytes are compared.
std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A file store by table path; an entry with no bytes stands for a stream that fails to decompress.
FileLookup store(std::map<std::string, std::optional<std::string>, std::less<>> files) {
    // The map is moved into the closure, so each lookup owns its table. The std::less<> comparator
    // lets find take the string_view path without building a std::string.
    return [files = std::move(files)](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
        const auto found = files.find(path);
        // A key that is present but holds nullopt answers exactly like a missing key; this is how
        // a stream that fails to decompress is modelled.
        if (found == files.end() || !found->second) {
            return std::nullopt;
        }
        return bytes(*found->second);
    };
}

const FileLookup& front_end() {
    // Built once, on first use, and shared by every test. One key holds raw non-ASCII bytes, so a
    // percent-escaped request can be matched against it.
    static const FileLookup lookup = store({
        {"/index.html", "entry"},
        {"/about.html", "about"},
        {"/guide/index.html", "guide"},
        {"/favicon.svg", "icon"},
        {"/assets/index-C6UuLkZr.js", "module"},
        {"/assets/index-Vzb433s0.css", "style"},
        {"/caf\xc3\xa9.html", "accented"},
    });
    return lookup;
}

// One row of the table: the raw request, the table key serve must pick, and the content type it
// must report.
struct ServingCase {
    std::string_view request;
    std::string_view table_path;
    std::string_view content_type;
};

class ServingTable : public testing::TestWithParam<ServingCase> {};

TEST_P(ServingTable, YieldsTheExpectedFile) {
    const ServingCase& expected = GetParam();
    // Every row expects a file, so an empty result fails the case at once, before either field is
    // read.
    const std::optional<ServedFile> served = serve(expected.request, front_end());
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->table_path, expected.table_path);
    EXPECT_EQ(served->content_type, expected.content_type);
}

// The empty request and "/" both reach the entry page. "/index.html/" loses its trailing separator
// when the components are rejoined. "%2E" and "%2F" are decoded before the path is split, so
// "/assets%2Findex-C6UuLkZr.js" reaches the nested file. Matching is case-sensitive: "/INDEX.HTML"
// and "/About" fall through to the entry page. "/../index.html" shows that ".." cannot climb above
// the root.
INSTANTIATE_TEST_SUITE_P(
    Requests, ServingTable,
    testing::Values(ServingCase{"/", "/index.html", "text/html"}, ServingCase{"", "/index.html", "text/html"},
                    ServingCase{"/index.html", "/index.html", "text/html"},
                    ServingCase{"/index.html/", "/index.html", "text/html"},
                    ServingCase{"/assets/index-C6UuLkZr.js", "/assets/index-C6UuLkZr.js", "text/javascript"},
                    ServingCase{"/assets/index-Vzb433s0.css", "/assets/index-Vzb433s0.css", "text/css"},
                    ServingCase{"/favicon.svg", "/favicon.svg", "image/svg+xml"},
                    ServingCase{"/favicon%2Esvg", "/favicon.svg", "image/svg+xml"},
                    ServingCase{"/assets%2Findex-C6UuLkZr.js", "/assets/index-C6UuLkZr.js",
                                "text/javascript"},
                    ServingCase{"/caf%C3%A9", "/caf\xc3\xa9.html", "text/html"},
                    // The three further tries: name + ".html", name + "/index.html", the entry page.
                    ServingCase{"/about", "/about.html", "text/html"},
                    ServingCase{"/guide", "/guide/index.html", "text/html"},
                    ServingCase{"/guide/", "/guide/index.html", "text/html"},
                    ServingCase{"/records", "/index.html", "text/html"},
                    ServingCase{"/INDEX.HTML", "/index.html", "text/html"},
                    ServingCase{"/About", "/index.html", "text/html"},
                    // A script that is not there gets the entry page, typed as what it is.
                    ServingCase{"/assets/missing.js", "/index.html", "text/html"},
                    // Components are joined again: repeated and "." separators disappear.
                    ServingCase{"//assets//index-Vzb433s0.css", "/assets/index-Vzb433s0.css", "text/css"},
                    ServingCase{"/./favicon.svg", "/favicon.svg", "image/svg+xml"},
                    ServingCase{"/../index.html", "/index.html", "text/html"}));

TEST(Serving, ServesTheFoundFilesBytes) {
    // Besides picking the right key, serve must pass on the bytes the lookup returned for
    // "/about.html".
    const std::optional<ServedFile> served = serve("/about", front_end());
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->bytes, bytes("about"));
}

TEST(Serving, AFileThatFailsToDecompressCountsAsMissing) {
    // A null entry under the exact name "/about" makes serve go on to its next try, "/about.html",
    // instead of stopping there.
    const FileLookup lookup =
        store({{"/index.html", "entry"}, {"/about", std::nullopt}, {"/about.html", "about"}});
    const std::optional<ServedFile> served = serve("/about", lookup);
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->table_path, "/about.html");
}

TEST(Serving, NothingWhenNotEvenTheEntryPageExists) {
    // serve answers nullopt when even the entry page cannot be read, whether it is listed without
    // bytes or the store is empty.
    EXPECT_FALSE(serve("/", store({{"/index.html", std::nullopt}})).has_value());
    EXPECT_FALSE(serve("/about", store({})).has_value());
}

TEST(Serving, UnknownExtensionsArePlainBytes) {
    // content_type_for falls back to application/octet-stream both for an unlisted extension and
    // for a name with no extension.
    EXPECT_EQ(content_type_for("/data.bin"), "application/octet-stream");
    EXPECT_EQ(content_type_for("/noextension"), "application/octet-stream");
}

TEST(PercentDecoding, DecodesEscapesAndKeepsBrokenOnes) {
    // A % that is not followed by two hex digits is copied as it stands, and scanning goes on
    // after it. So "%zz%41" keeps "%zz" and still decodes "%41". Hex digits of either case are
    // accepted.
    EXPECT_EQ(core::percent_decode("a%20b"), "a b");
    EXPECT_EQ(core::percent_decode("%c3%BC"), "\xc3\xbc");
    EXPECT_EQ(core::percent_decode("100%"), "100%");
    EXPECT_EQ(core::percent_decode("%2"), "%2");
    EXPECT_EQ(core::percent_decode("%zz%41"), "%zzA");
    EXPECT_EQ(core::percent_decode("%252F"), "%2F");  // decoded once, not twice
}

}  // namespace
}  // namespace vitrova::assets
