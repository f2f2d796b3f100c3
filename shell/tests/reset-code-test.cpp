#include "commands/reset-code.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "call-fixtures.h"
#include "ipc/command-table.h"
#include "ipc/invoke-handler.h"

namespace vitrova::commands {
namespace {

namespace fs = std::filesystem;

class ResetCode : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("vitrova-reset-code-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void store(std::string_view content) const {
        std::ofstream(m_dir / "reset-code", std::ios::binary) << content;
    }

    fs::path m_dir;
};

TEST_F(ResetCode, NoStoredCodeAcceptsNothing) {
    EXPECT_FALSE(verify_reset_code(m_dir, "QMD-WIPEK-4815"));
    EXPECT_FALSE(verify_reset_code(m_dir, ""));
    EXPECT_FALSE(verify_reset_code(m_dir / "missing-folder", "QMD-WIPEK-4815"));
}

TEST_F(ResetCode, AnEmptyOrBlankFileAcceptsNothing) {
    for (const std::string_view content : {"", "\n", "  \t\r\n"}) {
        store(content);
        EXPECT_FALSE(verify_reset_code(m_dir, "")) << '"' << content << '"';
        EXPECT_FALSE(verify_reset_code(m_dir, content)) << '"' << content << '"';
    }
}

TEST_F(ResetCode, OnlyTheExactCodeIsAccepted) {
    store("QMD-WIPEK-4815\n");
    EXPECT_TRUE(verify_reset_code(m_dir, "QMD-WIPEK-4815"));
    for (const std::string_view wrong :
         {"qmd-wipek-4815", "QMD-WIPEK-481", "QMD-WIPEK-48150", "QMD-WIPEK-4816", "QMD-WIPEK-4815\n", ""}) {
        EXPECT_FALSE(verify_reset_code(m_dir, wrong)) << wrong;
    }
}

TEST_F(ResetCode, IsTheVerifyResetCodeCommandOfTheTable) {
    store("  QMD-WIPEK-4815  \n");
    const ipc::InvokeHandler handler(ipc::application_commands({.config_dir = m_dir}),
                                     [](const std::function<void()>& task) { task(); });
    for (const auto& [body, expected] : std::vector<std::pair<std::string, bool>>{
             {R"({"code":"QMD-WIPEK-4815"})", true}, {R"({"code":"QMD-WIPEK-0000"})", false}}) {
        testing_support::AnswerLog log;
        ipc::Call call = testing_support::make_call("verify_reset_code", body, log);
        ASSERT_TRUE(handler.dispatch(call));
        ASSERT_TRUE(log.only().ok());
        EXPECT_EQ(log.only().value(), nlohmann::json(expected)) << body;
    }

    testing_support::AnswerLog missing;
    ipc::Call call = testing_support::make_call("verify_reset_code", R"({"code":4815})", missing);
    ASSERT_TRUE(handler.dispatch(call));
    EXPECT_NE(missing.error_text().find("`code`"), std::string::npos);
}

}  // namespace
}  // namespace vitrova::commands
