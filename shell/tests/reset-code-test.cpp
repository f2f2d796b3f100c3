/*
 * Tests verify_reset_code, which compares a given code with the text of a reset-code file in a
 * configuration folder. Each test gets its own empty temporary folder from the fixture and writes
 * the file with store. For refusals, a test also captures the standard error stream to check that
 * exactly one line explaining the refusal was written. The last test reaches the same check
 * through the application's command table as the verify_reset_code command.
 */
#include "commands/reset-code.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "app/command-table.h"
#include "call-fixtures.h"
#include "core/trim.h"
#include "ipc/invoke-handler.h"

namespace vitrova::commands {
namespace {

namespace fs = std::filesystem;

class ResetCode : public testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so tests in parallel processes
        // or in sequence never share a folder. Anything left from an earlier run is removed before
        // the folder is created.
        m_dir = fs::temp_directory_path() / ("vitrova-reset-code-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // As the installation writes it: the user's alone.
    void store(std::string_view content) const {
        // The temporary stream is flushed and closed at the end of this statement, before the mode
        // is set on the next line. Binary mode writes the blank and multi-line contents byte for
        // byte.
        std::ofstream(m_dir / "reset-code", std::ios::binary) << content;
        // Owner read and write only is the mode the accepting cases need, since any group or other
        // bit leads to refusal in the permission test.
        fs::permissions(m_dir / "reset-code", fs::perms::owner_read | fs::perms::owner_write);
    }

    fs::path m_dir;
};

TEST_F(ResetCode, NoStoredCodeAcceptsNothing) {
    EXPECT_FALSE(verify_reset_code(m_dir, "QMD-WIPEK-4815"));
    EXPECT_FALSE(verify_reset_code(m_dir, ""));
    // A folder that does not exist is refused the same way as a missing file, with a plain false.
    EXPECT_FALSE(verify_reset_code(m_dir / "missing-folder", "QMD-WIPEK-4815"));
}

TEST_F(ResetCode, AnEmptyOrBlankFileAcceptsNothing) {
    // The same file is overwritten each round. Neither the empty string nor the file's own blank
    // content may match.
    for (const std::string_view content : {"", "\n", "  \t\r\n"}) {
        store(content);
        EXPECT_FALSE(verify_reset_code(m_dir, "")) << '"' << content << '"';
        EXPECT_FALSE(verify_reset_code(m_dir, content)) << '"' << content << '"';
    }
}

TEST_F(ResetCode, OnlyTheExactCodeIsAccepted) {
    store("QMD-WIPEK-4815\n");
    EXPECT_TRUE(verify_reset_code(m_dir, "QMD-WIPEK-4815"));
    // The stored file ends in a newline, yet the bare code is accepted. The given code with a
    // newline is refused, so only the file's text is trimmed. Case, a missing or extra digit and a
    // changed digit all fail: the match is exact, not a prefix or case-insensitive match.
    for (const std::string_view wrong :
         {"qmd-wipek-4815", "QMD-WIPEK-481", "QMD-WIPEK-48150", "QMD-WIPEK-4816", "QMD-WIPEK-4815\n", ""}) {
        EXPECT_FALSE(verify_reset_code(m_dir, wrong)) << wrong;
    }
}

// What verify_reset_code says, and the lines it wrote on the standard error stream meanwhile.
std::pair<bool, std::string> verify_watching_stderr(const fs::path& dir, std::string_view code) {
    // Capture starts just before the call and ends just after it, so only the lines this call
    // wrote are returned.
    testing::internal::CaptureStderr();
    const bool accepted = verify_reset_code(dir, code);
    return {accepted, testing::internal::GetCapturedStderr()};
}

// What a file may hold besides one code of the form, each checked with exactly its own text.
TEST_F(ResetCode, AFileHoldingAnythingButOneCodeIsRefused) {
    // This content begins like an SQLite database file and holds a NUL byte.
    const std::string sqlite_file = std::string("SQLite format 3") + '\0' + std::string(496, '\1');
    for (const std::string& content : {sqlite_file, std::string("QMD-WIPEK-4815\nQMD-WIPEK-4816\n"),
                                       std::string("qmd-wipek-4815\n"), std::string("QMD-WIPEK-48155\n"),
                                       std::string("QMDWIPEK4815\n"), std::string("x QMD-WIPEK-4815\n")}) {
        store(content);
        // The candidate is the file's own trimmed text, so the refusal comes from what the file
        // holds rather than from a mismatch. Every such file must also refuse the well-formed code
        // afterwards.
        const auto [accepted, written] = verify_watching_stderr(m_dir, core::trim(content));
        EXPECT_FALSE(accepted) << content;
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
        EXPECT_FALSE(verify_reset_code(m_dir, "QMD-WIPEK-4815")) << content;
    }
}

TEST_F(ResetCode, OnlyAFileThatNoOneElseMayReadOrWriteIsTrusted) {
    store("QMD-WIPEK-4815\n");
    // Each case gives a mode, whether the code is then accepted, and a phrase the single error
    // line must contain. Group bits count as other users, and read-only for the owner is enough to
    // be accepted.
    const struct {
        fs::perms mode;
        bool accepted;
        const char* reason;
    } cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write, true, ""},
        {fs::perms::owner_read, true, ""},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
         false, "other users may read it"},
        {fs::perms::owner_read | fs::perms::group_read, false, "other users may read it"},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
             fs::perms::others_read | fs::perms::others_write,
         false, "other users may write it"},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write, false,
         "other users may write it"},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write, false,
         "other users may write it"},
    };
    for (const auto& c : cases) {
        fs::permissions(m_dir / "reset-code", c.mode);
        const auto [accepted, written] = verify_watching_stderr(m_dir, "QMD-WIPEK-4815");
        // Casting the mode to int prints its bits in a failure message.
        EXPECT_EQ(accepted, c.accepted) << static_cast<int>(c.mode);
        if (c.accepted) {
            EXPECT_EQ(written, "") << static_cast<int>(c.mode);
        } else {
            EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
            EXPECT_NE(written.find(c.reason), std::string::npos) << written;
        }
    }
}

TEST_F(ResetCode, AFileOfAnotherUserALinkOrAFolderIsRefused) {
    store("QMD-WIPEK-4815\n");
    fs::permissions(m_dir / "reset-code", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(m_dir / "elsewhere");
    fs::rename(m_dir / "reset-code", m_dir / "elsewhere" / "code");
    // The link points to a file whose mode would pass on its own, so the refusal is caused by the
    // link alone.
    fs::create_symlink(m_dir / "elsewhere" / "code", m_dir / "reset-code");
    auto [accepted, written] = verify_watching_stderr(m_dir, "QMD-WIPEK-4815");
    EXPECT_FALSE(accepted);
    EXPECT_NE(written.find("symbolic link"), std::string::npos) << written;

    fs::remove(m_dir / "reset-code");
    fs::create_directory(m_dir / "reset-code");
    std::tie(accepted, written) = verify_watching_stderr(m_dir, "");
    EXPECT_FALSE(accepted);
    EXPECT_NE(written.find("not a regular file"), std::string::npos) << written;
    fs::remove(m_dir / "reset-code");

    // Only root can hand a file over to another user.
    fs::rename(m_dir / "elsewhere" / "code", m_dir / "reset-code");
    if (::geteuid() != 0) {
        GTEST_SKIP() << "not run as root: no file of another user can be made";
    }
    constexpr uid_t k_nobody = 65534;
    // Both owner and group are changed while the mode stays owner-only, so only ownership differs
    // from an accepted file.
    ASSERT_EQ(::chown((m_dir / "reset-code").c_str(), k_nobody, k_nobody), 0);
    std::tie(accepted, written) = verify_watching_stderr(m_dir, "QMD-WIPEK-4815");
    EXPECT_FALSE(accepted);
    EXPECT_NE(written.find("belongs to another user"), std::string::npos) << written;
}

TEST_F(ResetCode, IsTheVerifyResetCodeCommandOfTheTable) {
    // Blanks around the stored code show that the command trims the file the same way as the
    // direct call.
    store("  QMD-WIPEK-4815  \n");
    const ipc::InvokeHandler handler(app::application_commands({.config_dir = m_dir}),
                                     [](const ipc::InvokeHandler::Task& task) { task(); });
    for (const auto& [body, expected] : std::vector<std::pair<std::string, bool>>{
             {R"({"code":"QMD-WIPEK-4815"})", true}, {R"({"code":"QMD-WIPEK-0000"})", false}}) {
        testing_support::AnswerLog log;
        ipc::Call call = testing_support::make_call("verify_reset_code", body, log);
        ASSERT_TRUE(handler.dispatch(call));
        ASSERT_TRUE(log.only().ok());
        EXPECT_EQ(log.only().value(), nlohmann::json(expected)) << body;
    }

    testing_support::AnswerLog missing;
    // A number where a string is expected still counts as a handled call, but it is answered with
    // an error that names the `code` argument.
    ipc::Call call = testing_support::make_call("verify_reset_code", R"({"code":4815})", missing);
    ASSERT_TRUE(handler.dispatch(call));
    EXPECT_NE(missing.error_text().find("`code`"), std::string::npos);
}

}  // namespace
}  // namespace vitrova::commands
