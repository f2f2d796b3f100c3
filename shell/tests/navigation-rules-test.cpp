/*
 * Table-driven checks of the shell's navigation rules. A parameterized suite passes each URI to
 * decide_navigation and compares the verdict it returns. allow_response is checked with its flag
 * true and false for the same own-origin blob and data URIs. response_is_download is checked over
 * pairs of "type shown" and Content-Disposition text. SupportMailGate is checked for each refusal
 * reason and for its one-second spacing, driven by time points the test supplies.
 */
#include "app/navigation-rules.h"

#include <gtest/gtest.h>

#include "app/support-mail.h"

namespace vitrova::app {
namespace {

// One row of the table: a URI and the verdict expected for it; the string_view points at a
// literal, so it stays valid for the whole run.
struct NavigationCase {
    std::string_view uri;
    NavigationVerdict verdict;
};

// Empty fixture that exists only so TEST_P can take a NavigationCase per run.
class NavigationTable : public testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationTable, DecidesWhereThePageMayGo) {
    // Streaming the URI names the failing row, since the parameter index alone does not identify
    // it.
    EXPECT_EQ(decide_navigation(GetParam().uri), GetParam().verdict) << GetParam().uri;
}

INSTANTIATE_TEST_SUITE_P(
    Uris, NavigationTable,
    testing::Values(NavigationCase{"vitrova://localhost/index.html", NavigationVerdict::allow},
                    NavigationCase{"vitrova://localhost", NavigationVerdict::allow},
                    NavigationCase{"vitrova://localhost/?tab=settings#top", NavigationVerdict::allow},
                    NavigationCase{"mailto:destek@example.test", NavigationVerdict::open_with_desktop},
                    NavigationCase{"MAILTO:destek@example.test", NavigationVerdict::open_with_desktop},
                    // What the page makes itself may show in a frame (the document preview).
                    NavigationCase{"blob:vitrova://localhost/4f1c0a9e", NavigationVerdict::allow_in_frame},
                    NavigationCase{"about:srcdoc", NavigationVerdict::allow_in_frame},
                    NavigationCase{"data:text/html,<p>x</p>", NavigationVerdict::allow_in_frame},
                    NavigationCase{"webkit-pdfjs-viewer://pdfjs/web/viewer.html?file=",
                                   NavigationVerdict::allow_in_frame},
                    NavigationCase{"webkit-pdfjs-viewer://other/", NavigationVerdict::ignore},
                    // Everything else stays where it is.
                    NavigationCase{"vitrova://localhost.example.test/", NavigationVerdict::ignore},
                    NavigationCase{"vitrova://localhost:8080/", NavigationVerdict::ignore},
                    NavigationCase{"vitrova://other/index.html", NavigationVerdict::ignore},
                    NavigationCase{"blob:https://example.test/4f1c0a9e", NavigationVerdict::ignore},
                    NavigationCase{"https://example.test/", NavigationVerdict::ignore},
                    NavigationCase{"http://localhost/", NavigationVerdict::ignore},
                    NavigationCase{"file:///etc/passwd", NavigationVerdict::ignore},
                    NavigationCase{"javascript:alert(1)", NavigationVerdict::ignore},
                    NavigationCase{"tel:+905550000000", NavigationVerdict::ignore},
                    // The main frame would follow it: WebKit checks no response of an empty document.
                    NavigationCase{"about:blank", NavigationVerdict::ignore},
                    NavigationCase{"about:blank#x", NavigationVerdict::ignore},
                    NavigationCase{"", NavigationVerdict::ignore}));

// With the flag true, only the own-origin document URI is accepted, and the own-origin blob and
// the data URI are refused; with it false, the same blob and an own-origin script are accepted.
TEST(NavigationRules, TheMainFramesDocumentMustBeOfTheOwnOrigin) {
    EXPECT_TRUE(allow_response("vitrova://localhost/index.html", true));
    EXPECT_FALSE(allow_response("blob:vitrova://localhost/4f1c0a9e", true));
    EXPECT_FALSE(allow_response("data:text/html,<p>x</p>", true));
    EXPECT_TRUE(allow_response("blob:vitrova://localhost/4f1c0a9e", false));
    EXPECT_TRUE(allow_response("vitrova://localhost/assets/index.js", false));
}

// Download is expected whenever the type is not shown; otherwise only a first token equal to
// "inline", ignoring case and surrounding spaces, keeps it inline. Example: " Inline ;
// filename=x.pdf" trims to "Inline" and stays shown, while ";filename=x" has an empty token and
// downloads, yet "  " alone counts as no disposition.
TEST(NavigationRules, AResponseIsShownOnlyWhenWebKitCanShowItAndItIsNoAttachment) {
    const struct {
        bool type_shown;
        std::string_view disposition;
        bool download;
    } cases[] = {
        {true, "", false},
        {true, "inline", false},
        {true, " Inline ; filename=x.pdf", false},
        {false, "", true},
        {false, "inline", true},
        {true, "attachment", true},
        {true, "ATTACHMENT; filename=dl1.txt", true},
        {true, "attachment;filename=\"x.txt\"", true},
        // What is not known to be inline is taken as an attachment.
        {true, "form-data; name=x", true},
        {true, "inlinex", true},
        {true, ";filename=x", true},
        {true, "  ", false},
    };
    for (const auto& c : cases) {
        // Both inputs are streamed because several rows share the same disposition text.
        EXPECT_EQ(response_is_download(c.type_shown, c.disposition), c.download)
            << c.type_shown << " " << c.disposition;
    }
}

// Each refused row differs from the accepted click in one field. The address comparison is exact,
// so an added query or an upper-case scheme is refused even though decide_navigation opens
// "MAILTO" with the desktop.
TEST(SupportMail, OnlyTheUsersClickOnTheSupportLinkOfTheOwnPageStartsTheMailProgram) {
    constexpr std::string_view k_link = "mailto:destek@example.test";
    const MailNavigation clicked{
        .uri = k_link, .user_gesture = true, .new_window = false, .page_own_origin = true};
    const struct {
        MailNavigation navigation;
        const char* refusal;
    } refused[] = {
        {{.uri = "mailto:x@example.test", .user_gesture = true, .new_window = false, .page_own_origin = true},
         "the address is not the support address"},
        {{.uri = "mailto:destek@example.test?attach=%2Fhome%2Fu%2F.ssh%2Fid_rsa",
          .user_gesture = true,
          .new_window = false,
          .page_own_origin = true},
         "the address is not the support address"},
        {{.uri = "MAILTO:destek@example.test",
          .user_gesture = true,
          .new_window = false,
          .page_own_origin = true},
         "the address is not the support address"},
        {{.uri = k_link, .user_gesture = false, .new_window = false, .page_own_origin = true},
         "the user did not click it"},
        {{.uri = k_link, .user_gesture = true, .new_window = true, .page_own_origin = true},
         "it asks for a new window"},
        {{.uri = k_link, .user_gesture = true, .new_window = false, .page_own_origin = false},
         "the page is not the application's own"},
    };
    // A default time point as origin; the gate is only given times by the caller, so the test
    // controls the clock.
    const SupportMailGate::Clock::time_point start{};
    SupportMailGate gate("destek@example.test");
    // All refusals happen at the start time, and the click right after them at that same time
    // still succeeds, so a refused call does not count as a start.
    for (const auto& c : refused) {
        EXPECT_EQ(gate.refusal(c.navigation, start), c.refusal) << c.navigation.uri;
    }
    // At most once a second, counted from the last start.
    EXPECT_EQ(gate.refusal(clicked, start), std::nullopt);
    // 999 ms after the start is still inside the one-second window.
    EXPECT_EQ(gate.refusal(clicked, start + std::chrono::milliseconds(999)),
              "the mail program was started less than a second ago");
    // At exactly 1000 ms the click is accepted, and this becomes the new last start.
    EXPECT_EQ(gate.refusal(clicked, start + std::chrono::milliseconds(1000)), std::nullopt);
    // 1500 ms is only 500 ms after the start at 1000 ms, so it is refused; the window is counted
    // from the last start, not the first.
    EXPECT_NE(gate.refusal(clicked, start + std::chrono::milliseconds(1500)), std::nullopt);
}

}  // namespace
}  // namespace vitrova::app
