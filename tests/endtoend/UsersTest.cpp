/// Who may do what, for every request that the server describes, and what others see of it.
#include <algorithm>
#include <cctype>
#include <csignal>
#include <map>

#include <boost/algorithm/string/replace.hpp>
#include <boost/json/parse.hpp>
#include <gmock/gmock.h>

#include "endtoend/ServerFixture.h"
#include "endtoend/TlsClient.h"

#ifndef _WIN32  // there are no users and no TLS

namespace json = boost::json;

namespace {

const std::string filler = "5.10.20.30.1.1";

/// Users who are named like their roles. The password is "secret", and quickly checked.
const std::string users = R"({"users": {
    "view": {"role": "view", "password": "$argon2id$v=19$m=8,t=1,p=1$sEYRmF1q5GYmyr43vDmcUA$TMSkUfRaegSfL9j68PXoHyzU3R4Zj4YfTLiuHMWpfvY"},
    "confirm": {"role": "confirm", "password": "$argon2id$v=19$m=8,t=1,p=1$sEYRmF1q5GYmyr43vDmcUA$TMSkUfRaegSfL9j68PXoHyzU3R4Zj4YfTLiuHMWpfvY"},
    "engineer": {"role": "engineer", "password": "$argon2id$v=19$m=8,t=1,p=1$sEYRmF1q5GYmyr43vDmcUA$TMSkUfRaegSfL9j68PXoHyzU3R4Zj4YfTLiuHMWpfvY"}}})";

HttpHeaders as(const std::string& user) {
    static const std::map<std::string, std::string> authorizations{
        {"view", "Basic dmlldzpzZWNyZXQ="},
        {"confirm", "Basic Y29uZmlybTpzZWNyZXQ="},
        {"engineer", "Basic ZW5naW5lZXI6c2VjcmV0"}};
    const auto found = authorizations.find(user);
    return found == authorizations.end() ? HttpHeaders{}
                                         : HttpHeaders{{"Authorization", found->second}};
}

/// Whether the server ends a stream of signs of life soon.
bool ends(StreamClient& stream) {
    int signs = 0;
    while (signs < 3 && stream.next())
        ++signs;
    return signs < 3;
}

/// One request of the server's description.
struct Operation {
    std::string method, target, body;
    std::size_t role;  ///< that it needs, by its place in `roles`
    json::value responses;
};

const std::vector<std::string> roles{"none", "view", "confirm", "engineer"};

class UsersTest : public testing::Test {
protected:
    UsersTest() {
        send("engineer", "POST", "/sim/" + filler,
             R"({"do": "raise", "class": "{00000001-0000-0000-0000-00000000ABCD}", "event": 1,
                 "alarm": "low"})");
        EXPECT_TRUE(eventually([&] {
            const json::value list =
                send("view", "GET", "/api/events?state=active").json().at("events");
            if (!list.as_array().empty())
                alarm = serialize(list.at(0).at("id"));
            return !list.as_array().empty();
        }));
    }

    HttpAnswer send(const std::string& user, const std::string& method, const std::string& target,
                    const std::string& body = {}) const {
        return sendRequest(server.port(), method, target, body, as(user));
    }

    /// The answer to the user, who comes behind a proxy by that scheme.
    std::string signedIn(const std::string& user, const std::string& scheme) const {
        const std::string body = R"({"user": ")" + user + R"(", "password": "secret"})";
        return exchange(
            server.port(),
            "POST /api/session HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n"
            "X-Forwarded-Proto: " + scheme + "\r\n"
            "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    }

    /// Of a session that the user opens now.
    std::string cookieOf(const std::string& user) const {
        const std::string answer = signedIn(user, "http");
        EXPECT_THAT(answer, testing::HasSubstr("; HttpOnly; SameSite=Strict"));
        const auto at = std::min(answer.find("hmi-session="), answer.size());
        return answer.substr(at, answer.find(';', at) - at);
    }

    /// What nobody without a right may change.
    std::string state() const {
        const json::value runtime = send("engineer", "GET", "/sim/" + filler).json();
        const json::object& calls = runtime.at("calls").as_object();
        std::string text = serialize(runtime.at("alarms")) + serialize(runtime.at("connected"));
        for (const char* call : {"Confirm", "ClearLoggedEvents", "Disconnect"})
            text += calls.contains(call) ? serialize(calls.at(call)) : "0";
        return text + send("engineer", "GET", "/api/events").body +
               send("engineer", "GET", "/api/config").body + server.configFile();
    }

    std::vector<Operation> operations() const {
        std::vector<Operation> found;
        const json::value description = send("view", "GET", "/api/openapi.json").json();
        for (const auto& path : description.at("paths").as_object()) {
            for (const auto& item : path.value().as_object())
                found.push_back(operationOf(path.key(), item.key(), item.value().as_object()));
        }
        return found;
    }

    Operation operationOf(std::string path, std::string method, const json::object& item) const {
        if (const json::value* const parameters = item.if_contains("parameters")) {
            for (const json::value& parameter : parameters->as_array()) {
                if (parameter.at("in") != "path")
                    continue;
                const std::string name = "{" + std::string(parameter.at("name").as_string()) + "}";
                const std::string value(parameter.at("example").as_string());
                path.replace(path.find(name), name.size(), name == "{id}" ? alarm : value);
            }
        }
        std::transform(method.begin(), method.end(), method.begin(), ::toupper);
        const json::value* const body = item.if_contains("requestBody");
        const auto role = std::find(roles.begin(), roles.end(), item.at("x-role").as_string());
        return {method, path,
                body ? serialize(body->at("content").at("application/json").at("example")) : "",
                static_cast<std::size_t>(role - roles.begin()), item.at("responses")};
    }

    const TemporaryDirectory files;
    std::string alarm;  ///< its id
    ServerFixture server{
        EXTENSION_FILE,
        json::parse(R"({"TIMEOUT": "PT2S", "LIMIT_EVENT_COUNT": 100, "TARGET_SYSTEMS": {
            "Filler": {"ADDRESS": "5.10.20.30.1.1", "ENABLED": true},
            "Packer": {"ADDRESS": "5.10.20.31.1.1", "ENABLED": false}}})"),
        {{"localNetId", "5.10.20.1.1.1"},
         {"runtimes",
          {{filler, json::parse(R"({"eventClasses": {"{00000001-0000-0000-0000-00000000ABCD}": {
                "name": {"1033": "Machine"},
                "events": {"1": {"kind": "alarm", "severity": 3, "confirm": true,
                                 "text": {"1033": "Low"}}}}}})")}}}},
        {"--users", files.write("users.json", users), "--history",
         files.path("history.db").string(), "--trusted-proxy", "127.0.0.1"}};
};

TEST_F(UsersTest, WithoutARightNothingHappens) {
    const std::vector<Operation> all = operations();
    const std::string before = state();
    EXPECT_THAT(signedIn("nobody", "http"), testing::HasSubstr(" 401 "));
    for (const Operation& operation : all) {
        for (std::size_t role = 0; role < operation.role; ++role) {
            const HttpAnswer answer =
                send(roles[role], operation.method, operation.target, operation.body);
            EXPECT_EQ(answer.status, role == 0 ? 401U : 403U)
                << roles[role] << " " << operation.method << " " << operation.target;
            EXPECT_TRUE(answer.json().at("error").is_string());
        }
    }
    EXPECT_ANY_THROW(StreamClient(server.port()));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(send("confirm", "POST", "/api/events/" + alarm + "/confirm").status, 200U);
    EXPECT_EQ(send("view", "GET", "/api/events/" + alarm).json().at("confirmation").at("by"),
              "confirm");

    for (const Operation& operation : all) {
        const HttpAnswer answer = send(roles[operation.role], operation.method, operation.target,
                                       operation.body);
        EXPECT_TRUE(operation.responses.as_object().contains(std::to_string(answer.status)) ||
                    answer.status == 426)
            << operation.method << " " << operation.target << ": " << answer.status << " "
            << answer.body;
        EXPECT_NE(answer.status, 403U) << operation.method << " " << operation.target;
    }
    send("confirm", "POST", "/api/confirmations",
         R"({"events": [{"id": 99}, {"id": 100}], "comment": "both"})");
    send("nobody", "POST", "/api//session", R"({"password": "secret"})");
    send("engineer", "POST", "/api/sessions", R"({"password": "secret"})");
    EXPECT_EQ(exchange(server.port(), "GET /api/events HTTP/1.1\r\nHost: localhost\r\n"
                                      "Connection: close\r\nTransfer-Encoding: chunked\r\n\r\n"
                                      "0\r\nAuthorization: Basic dmlldzpzZWNyZXQ=\r\n\r\n")
                  .substr(9, 3),
              "401")
        << "behind the body is no place for it";
    EXPECT_EQ(server.stop(), 0);
    const std::string log = server.errors();
    const std::string path = "POST /api/events/" + alarm + "/confirm";
    EXPECT_THAT(log, testing::HasSubstr("audit: user=\"view\" peer=127.0.0.1 \"" + path + "\" -> 403"));
    EXPECT_THAT(log, testing::HasSubstr("audit: user=\"confirm\" peer=127.0.0.1 \"" + path +
                                        " {\\\"comment\\\":\\\"on my way\\\"}\" -> 200"));
    EXPECT_THAT(log, testing::HasSubstr("user=\"nobody\" peer=127.0.0.1 \"sign-in\" -> 401"));
    EXPECT_THAT(log, testing::ContainsRegex("peer=127.0.0.1 \"[0-9]+ more refused\" -> 401 "));
    for (const char* eachOf : {"{\\\"id\\\":99,", "{\\\"id\\\":100,"})
        EXPECT_THAT(log, testing::HasSubstr(std::string("\"POST /api/confirmations ") + eachOf));
    for (const char* secret : {"secret", "wrong\"", "argon2", "Basic", "hmi-session"})
        EXPECT_THAT(log, testing::Not(testing::HasSubstr(secret)));
}

TEST_F(UsersTest, TheStreamCarriesTheLogForEngineersOnly) {
    EXPECT_ANY_THROW(StreamClient(server.port(), as("view"), "/api/stream?types=log,raised"));
    StreamClient viewer(server.port(), as("view"));
    StreamClient engineer(server.port(), as("engineer"), "/api/stream?types=log");
    send("engineer", "POST", "/sim/" + filler, R"({"do": "drop"})");
    EXPECT_EQ(engineer.next().value().at("type"), "log");
    for (int seq = 1; seq <= 5; ++seq) {
        const json::value line = viewer.next().value();
        EXPECT_EQ(line.at("seq"), seq);
        EXPECT_NE(line.at("type"), "log");
    }
    EXPECT_TRUE(eventually([&] {
        return server.errors().find("Filler: lost") != std::string::npos;
    }));
}

TEST_F(UsersTest, SignInWithACookieAndGuessInVain) {
    const auto signIn = [&](const std::string& name, const std::string& password) {
        return sendRequest(server.port(), "POST", "/api/session",
                           serialize(json::value{{"user", name}, {"password", password}}));
    };
    EXPECT_EQ(signIn(std::string(65, 'x'), "wrong").status, 401U) << "nobody's name";
    EXPECT_THAT(signedIn("view", "https, http"), testing::HasSubstr("; Secure"));
    EXPECT_THAT(signedIn("view", "http"), testing::Not(testing::HasSubstr("; Secure")));
    const std::string cookie = cookieOf("confirm");
    const auto with = [&](const char* method, const char* target) {
        return sendRequest(server.port(), method, target, "", {{"Cookie", "a=b; " + cookie}});
    };
    EXPECT_EQ(with("GET", "/api/session").json(),
              json::parse(R"({"user": "confirm", "role": "confirm"})"));
    EXPECT_EQ(with("GET", "/api/config").status, 403U);
    const char* const signsOfLife = "/api/stream?types=alive";
    StreamClient withSession(server.port(), {{"Cookie", cookie}}, signsOfLife);
    StreamClient withPassword(server.port(), as("view"), signsOfLife);
    EXPECT_EQ(with("DELETE", "/api/session").status, 200U);
    EXPECT_EQ(with("GET", "/api/events").status, 401U);
    EXPECT_TRUE(ends(withSession));
    EXPECT_TRUE(withPassword.next()) << "another one's stream goes on";
    files.write("users.json", boost::replace_all_copy(users, R"("role": "view")",
                                                      R"("role": "confirm")"));
    server.signal(SIGHUP);
    EXPECT_TRUE(ends(withPassword));
    EXPECT_NO_THROW(StreamClient(server.port(), as("view"))) << "in the new role";
    EXPECT_EQ(send("engineer", "GET", "/api/config").status, 200U);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(signIn("adam", "wrong").status, 401U);
    EXPECT_EQ(signIn("adam", "wrong").status, 429U);
    EXPECT_EQ(signIn("view", "secret").status, 429U) << "the address has to wait";
    EXPECT_EQ(send("engineer", "GET", "/api/config").status, 200U) << "who was in stays in";
}

TEST_F(UsersTest, AnotherPasswordEndsWhatTheOldOneOpened) {
    const std::string cookie = cookieOf("view");
    const auto status = [&](const HttpHeaders& headers) {
        return sendRequest(server.port(), "GET", "/api/events", "", headers).status;
    };
    EXPECT_EQ(status({{"Cookie", cookie}}), 200U);
    std::string other = users;
    files.write("users.json", other.replace(other.find("TMSkUf"), 6, "AMSkUf"));  // of "view"
    server.signal(SIGHUP);
    EXPECT_TRUE(eventually([&] { return status({{"Cookie", cookie}}) == 401U; }));
    EXPECT_EQ(status(as("view")), 401U) << "not remembered either";
    EXPECT_EQ(status(as("confirm")), 200U);
}

TEST_F(UsersTest, TheHistoryTellsEngineersOnlyWhatUsersDid) {
    send("engineer", "POST", "/api/commands", R"([{"command": "Secret", "writeValue": 1}])");
    const auto tells = [&](const std::string& user, const std::string& query,
                           const char* what = "POST /api/commands") {
        return send(user, "GET", "/api/history" + query).body.find(what) != std::string::npos;
    };
    const auto readable = {"", "?text=secret", "?to=2100-01-01T00:00:00Z", ".csv"};
    for (const std::string query : readable)
        EXPECT_TRUE(eventually([&] { return tells("engineer", query); })) << query;
    EXPECT_TRUE(eventually([&] { return tells("view", "?text=low", "raised"); }));
    for (const std::string user : {"view", "confirm"}) {
        for (const std::string query : readable)
            EXPECT_FALSE(tells(user, query)) << user << query;
        EXPECT_EQ(send(user, "GET", "/api/history.csv?change=audit").status, 403U);
        EXPECT_EQ(send(user, "GET", "/api/history?kind=audit").status, 403U);
    }
}

TEST(Tls, ServesUnderItsNewestCertificateOnly) {
    const TemporaryDirectory files;
    const std::string certificate = files.path("certificate.pem").string();
    const std::string key = files.path("key.pem").string();
    writeCertificate(certificate, key, "localhost");
    ServerFixture server(TEST_EXTENSION_FILE, {{"TIMEOUT", "PT5S"}}, {},
                         {"--certificate", certificate, "--key", key});
    const TlsAnswer answer = getByTls(server.port(), "/api/version");
    EXPECT_EQ(answer.status, 200U);
    EXPECT_EQ(answer.subject, "/CN=localhost");
    EXPECT_EQ(getByTls(server.port(), "/", TLS1_1_VERSION).status, 0U) << "too old";
    EXPECT_EQ(exchange(server.port(), "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n").find("HTTP/1.1 2"),
              std::string::npos)
        << "nothing without TLS";

    writeCertificate(certificate, key, "other");
    server.signal(SIGHUP);
    EXPECT_TRUE(eventually([&] { return getByTls(server.port(), "/").subject == "/CN=other"; }));
    writeCertificate(certificate, files.path("rsa.pem").string(), "rsa", true);
    server.signal(SIGHUP);
    EXPECT_TRUE(eventually([&] {
        return server.errors().find("key.pem: is not the key of ") != std::string::npos;
    }));
    files.write("key.pem", "-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\n"
                           "DEK-Info: AES-128-CBC,00112233445566778899AABBCCDDEEFF\n\n"
                           "AAAAAAAAAAAAAAAAAAAAAA==\n-----END RSA PRIVATE KEY-----\n");
    server.signal(SIGHUP);
    EXPECT_TRUE(eventually([&] {
        return server.errors().find("key.pem: cannot be used") != std::string::npos;
    }));
    EXPECT_EQ(getByTls(server.port(), "/").subject, "/CN=other");
    EXPECT_THAT(server.errors(), testing::Not(testing::HasSubstr("pass phrase")));
    EXPECT_EQ(server.stop(), 0);
}

}  // namespace

#endif
