// Protecting the session tokens: the sealed form on its own, and the two
// commands against a real keyring daemon on a bus of the test's own
// (with-keyring.sh), or with no bus at all (the NoSecretService cases).

#include "commands/token-protection.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/command-table.h"
#include "call-fixtures.h"
#include "commands/sealed-token.h"
#include "ipc/invoke-handler.h"

namespace vitrova::commands {
namespace {

constexpr std::string_view k_access = "eyJhbGciOiJIUzI1NiJ9.ZXJpc2ltLWFuYWh0YXJp.c2ltZ2U";

// Every form that differs from `form` in exactly one character.
std::vector<std::string> one_character_changes(const std::string& form) {
    std::vector<std::string> changed;
    for (std::size_t at = 0; at < form.size(); ++at) {
        for (const char replacement : {'A', 'b', '0', '+', '/', '=', 'x'}) {
            if (form[at] != replacement) {
                std::string altered = form;
                altered[at] = replacement;
                changed.push_back(std::move(altered));
            }
        }
    }
    return changed;
}

TEST(SealedToken, OpensUnderItsOwnKeyOnly) {
    const SessionKey key = new_session_key().value();
    const SessionKey other = new_session_key().value();
    for (const std::string_view token : {k_access, std::string_view("x"), std::string_view("")}) {
        const std::string form = seal_token(key, token).value();
        EXPECT_TRUE(form.starts_with(k_sealed_prefix)) << form;
        EXPECT_EQ(open_token(key, form).value(), token);
        EXPECT_FALSE(open_token(other, form).ok()) << "token " << token;
    }
    // A fresh nonce each time: one token never gives the same form twice.
    EXPECT_NE(seal_token(key, k_access).value(), seal_token(key, k_access).value());
}

TEST(SealedToken, RefusesEveryFormChangedInOneCharacter) {
    const SessionKey key = new_session_key().value();
    // Lengths whose base64 ends in one and in two padding characters and in none.
    for (const std::string_view token : {k_access, std::string_view("abcd"), std::string_view("abcde")}) {
        const std::string form = seal_token(key, token).value();
        for (const std::string& altered : one_character_changes(form)) {
            EXPECT_FALSE(open_token(key, altered).ok()) << altered;
        }
        EXPECT_FALSE(open_token(key, form.substr(0, form.size() - 1)).ok());
        EXPECT_FALSE(open_token(key, form + "A").ok());
        EXPECT_FALSE(open_token(key, form + "\n").ok());
    }
}

TEST(SealedToken, StrictBase64) {
    for (const std::string_view bytes : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        const std::string text = base64_encode(bytes);
        EXPECT_EQ(base64_decode(text).value(), bytes);
    }
    EXPECT_EQ(base64_encode("foob"), "Zm9vYg==");
    // "Zm9vYh==" carries the same bytes in bits that "Zm9vYg==" leaves unused.
    for (const std::string_view text : {"Zm9vYh==", "Zm9v Yg==", "Zm9vYg=", "Zm9vYg", "Zm9v\nYg==", "Zm9*"}) {
        EXPECT_FALSE(base64_decode(text).ok()) << text;
    }
}

class Keyring : public testing::Test {
protected:
    // What a reset keyring looks like to the program: the session key is gone.
    static void forget_session_key() {
        SecretSchema* schema = secret_schema_new(k_keyring_schema, SECRET_SCHEMA_NONE, "application",
                                                 SECRET_SCHEMA_ATTRIBUTE_STRING, "secret",
                                                 SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
        GError* error = nullptr;
        secret_password_clear_sync(schema, nullptr, &error, "application", k_keyring_schema, "secret",
                                   k_session_key_secret, nullptr);
        secret_schema_unref(schema);
        ASSERT_EQ(error, nullptr) << error->message;
    }

    // One call through the command table, as the page makes it.
    static ipc::Answer call(const ipc::InvokeHandler& handler, std::string_view command,
                            const std::string& token) {
        testing_support::AnswerLog log;
        ipc::Call made =
            testing_support::make_call(std::string(command), nlohmann::json{{"token", token}}.dump(), log);
        EXPECT_TRUE(handler.dispatch(made));
        EXPECT_EQ(log.count(), 1U) << command << " answers once";
        return log.only();
    }

    static ipc::InvokeHandler handler() {
        return ipc::InvokeHandler(app::application_commands({}),
                                  [](const ipc::InvokeHandler::Task& task) { task(); });
    }
};

TEST_F(Keyring, ProtectThenUnprotectGivesTheTokenBack) {
    const ipc::InvokeHandler commands = handler();
    const ipc::Answer form = call(commands, "protect_session_token", std::string(k_access));
    ASSERT_TRUE(form.ok()) << form.error().message;
    ASSERT_TRUE(form.value().is_string());
    const std::string text = form.value().get<std::string>();
    EXPECT_EQ(text.find(k_access), std::string::npos);
    EXPECT_EQ(text.find(base64_encode(k_access)), std::string::npos);
    // Nor any long piece of the token's base64, whatever the offset it would start at.
    for (std::size_t skip = 0; skip < 3; ++skip) {
        const std::string piece = base64_encode(k_access.substr(skip)).substr(4, 16);
        EXPECT_EQ(text.find(piece), std::string::npos) << piece;
    }

    const ipc::Answer token = call(commands, "unprotect_session_token", text);
    ASSERT_TRUE(token.ok()) << token.error().message;
    EXPECT_EQ(token.value(), nlohmann::json(k_access));

    // A second run of the program (a new table) finds the key the first one left in the keyring.
    const ipc::Answer again = call(handler(), "unprotect_session_token", text);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ(again.value(), nlohmann::json(k_access));
}

TEST_F(Keyring, AFormAlteredByOneCharacterFailsToUnprotect) {
    const ipc::InvokeHandler commands = handler();
    const std::string form =
        call(commands, "protect_session_token", std::string(k_access)).value().get<std::string>();
    for (const std::string& altered : one_character_changes(form)) {
        const ipc::Answer answer = call(commands, "unprotect_session_token", altered);
        ASSERT_FALSE(answer.ok()) << altered;
        EXPECT_FALSE(answer.error().message.empty());
    }
    // The token in clear is no protected form either.
    EXPECT_FALSE(call(commands, "unprotect_session_token", std::string(k_access)).ok());
}

TEST_F(Keyring, AFormMadeBeforeTheKeyringWasResetFailsToUnprotect) {
    const ipc::InvokeHandler commands = handler();
    const std::string form =
        call(commands, "protect_session_token", std::string(k_access)).value().get<std::string>();
    forget_session_key();
    const ipc::Answer answer = call(commands, "unprotect_session_token", form);
    ASSERT_FALSE(answer.ok());
    EXPECT_FALSE(answer.error().message.empty());
    // Protecting again makes a new key; the old form stays unreadable.
    ASSERT_TRUE(call(commands, "protect_session_token", std::string(k_access)).ok());
    EXPECT_FALSE(call(commands, "unprotect_session_token", form).ok());
}

TEST_F(Keyring, TokensProtectedAtOnceBeforeThereIsAKeyShareOneKey) {
    // The front end protects both tokens together; each call runs on its own worker, and the first
    // ones find no key yet.
    forget_session_key();
    const ipc::InvokeHandler commands(app::application_commands({}), [](ipc::InvokeHandler::Task task) {
        std::thread(std::move(task)).detach();
    });
    std::vector<std::unique_ptr<testing_support::AnswerLog>> logs;
    for (int i = 0; i < 8; ++i) {
        logs.push_back(std::make_unique<testing_support::AnswerLog>());
        ipc::Call made = testing_support::make_call(
            "protect_session_token", nlohmann::json{{"token", "token-" + std::to_string(i)}}.dump(),
            *logs.back());
        ASSERT_TRUE(commands.dispatch(made));
    }
    for (const auto& log : logs) {
        while (log->count() == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    const ipc::InvokeHandler later = handler();
    for (std::size_t i = 0; i < logs.size(); ++i) {
        ASSERT_TRUE(logs[i]->only().ok()) << logs[i]->error_text();
        const ipc::Answer token =
            call(later, "unprotect_session_token", logs[i]->only().value().get<std::string>());
        ASSERT_TRUE(token.ok()) << token.error().message;
        EXPECT_EQ(token.value(), nlohmann::json("token-" + std::to_string(i)));
    }
}

// Run with DBUS_SESSION_BUS_ADDRESS naming no bus: nothing to keep the key in.
TEST(NoSecretService, BothCommandsAnswerWithAnErrorText) {
    const ipc::InvokeHandler commands(app::application_commands({}),
                                      [](const ipc::InvokeHandler::Task& task) { task(); });
    for (const std::string_view command : {"protect_session_token", "unprotect_session_token"}) {
        testing_support::AnswerLog log;
        const std::string argument = command == "protect_session_token"
                                         ? std::string(k_access)
                                         : seal_token(new_session_key().value(), k_access).value();
        ipc::Call made =
            testing_support::make_call(std::string(command), nlohmann::json{{"token", argument}}.dump(), log);
        ASSERT_TRUE(commands.dispatch(made));
        ASSERT_FALSE(log.only().ok()) << command;
        const std::string& message = log.only().error().message;
        EXPECT_TRUE(message.starts_with("Anahtar deposuna ulasilamadi")) << message;
        EXPECT_EQ(message.find(k_access), std::string::npos);
    }
}

}  // namespace
}  // namespace vitrova::commands
