#pragma once

// The loopback listing site (tests/fixtures/listing-site/server.py) as a
// child process: started on 127.0.0.1 by the test, killed when it ends.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace vitrova::testing_support {

class ListingSite {
public:
    // With a certificate and key the site speaks HTTPS.
    explicit ListingSite(const std::filesystem::path& certificate = {},
                         const std::filesystem::path& key = {}) {
        std::vector<std::string> arguments{"python3", VITROVA_LISTING_SITE_SERVER};
        if (!certificate.empty()) {
            arguments.insert(arguments.end(), {"--tls", certificate.string(), key.string()});
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);

        std::array<int, 2> pipe_ends{};
        if (::pipe(pipe_ends.data()) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        const int spawned = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_ends[1]);
        if (spawned != 0) {
            ::close(pipe_ends[0]);
            throw std::runtime_error("python3 cannot be started");
        }
        std::string line;
        char c = 0;
        while (::read(pipe_ends[0], &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        ::close(pipe_ends[0]);
        if (line.empty()) {
            stop();
            throw std::runtime_error("the listing site did not start");
        }
        m_port = std::stoi(line);
    }
    ListingSite(const ListingSite&) = delete;
    ListingSite& operator=(const ListingSite&) = delete;
    ~ListingSite() { stop(); }

    [[nodiscard]] int port() const noexcept { return m_port; }

    // scheme://host:port + path
    [[nodiscard]] std::string at(std::string_view scheme, std::string_view host,
                                 std::string_view path) const {
        return std::string(scheme) + "://" + std::string(host) + ":" + std::to_string(m_port) +
               std::string(path);
    }

private:
    void stop() noexcept {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }

    pid_t m_pid{0};
    int m_port{0};
};

// A certificate authority and a site certificate for the three test hosts,
// made with openssl in folder.
struct TestCertificates {
    std::filesystem::path ca;
    std::filesystem::path certificate;
    std::filesystem::path key;
};

inline TestCertificates make_test_certificates(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::string dir = folder.string();
    const std::string quiet = " >/dev/null 2>&1";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    {
        std::FILE* extensions = std::fopen((dir + "/site.ext").c_str(), "w");
        if (extensions == nullptr) {
            throw std::runtime_error("cannot write the certificate extensions");
        }
        std::fputs(
            "subjectAltName=DNS:doruvan-emlak.localhost,DNS:www.doruvan-emlak.localhost,"
            "DNS:ilan-saglayici.localhost\n",
            extensions);
        std::fclose(extensions);
    }
    const std::vector<std::string> commands{
        "openssl req -x509" + ec + " -keyout " + dir + "/ca.key -out " + dir +
            "/ca.pem -days 2 -subj /CN=Vitrova-Test-CA -addext basicConstraints=critical,CA:TRUE"
            " -addext keyUsage=critical,keyCertSign",
        "openssl req" + ec + " -keyout " + dir + "/site.key -out " + dir +
            "/site.csr -subj /CN=doruvan-emlak.localhost",
        "openssl x509 -req -in " + dir + "/site.csr -CA " + dir + "/ca.pem -CAkey " + dir +
            "/ca.key -CAcreateserial -days 2 -out " + dir + "/site.pem -extfile " + dir + "/site.ext",
    };
    for (const std::string& command : commands) {
        if (std::system((command + quiet).c_str()) != 0) {
            throw std::runtime_error("openssl failed: " + command);
        }
    }
    return {.ca = folder / "ca.pem", .certificate = folder / "site.pem", .key = folder / "site.key"};
}

}  // namespace vitrova::testing_support
