#include "app/navigation-rules.h"

#include <gtest/gtest.h>

namespace vitrova::app {
namespace {

struct NavigationCase {
    std::string_view uri;
    NavigationVerdict verdict;
};

class NavigationTable : public testing::TestWithParam<NavigationCase> {};

TEST_P(NavigationTable, DecidesWhereThePageMayGo) {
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
                    NavigationCase{"about:blank", NavigationVerdict::allow_in_frame},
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
                    NavigationCase{"", NavigationVerdict::ignore}));

TEST(NavigationRules, TheMainFramesDocumentMustBeOfTheOwnOrigin) {
    EXPECT_TRUE(allow_response("vitrova://localhost/index.html", true));
    EXPECT_FALSE(allow_response("blob:vitrova://localhost/4f1c0a9e", true));
    EXPECT_FALSE(allow_response("data:text/html,<p>x</p>", true));
    EXPECT_TRUE(allow_response("blob:vitrova://localhost/4f1c0a9e", false));
    EXPECT_TRUE(allow_response("vitrova://localhost/assets/index.js", false));
}

}  // namespace
}  // namespace vitrova::app
