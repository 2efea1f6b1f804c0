// Page fetches against real servers on 127.0.0.1: the body arrives whole, and
// every failure is a NetError naming the address, never past its time-out.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/real/curl_internet.h"
#include "platform/real/curl_transfer.h"
#include "tests/net/event_loops.h"
#include "tests/net/test_servers.h"

namespace {

using namespace testsupport;
using platform::NetError;

// openUrl returns the page or throws before it returns, so these tests never dispatch the loop; it
// is there because the control needs a scheduler and a way to post. The servers are locals of each
// test and therefore stop before root, the folder they serve, is destroyed.
class HttpTest : public ::testing::Test {
  protected:
    QueueEventLoop loop;
    platform::Scheduler scheduler{loop};
    platform::CurlInternet internet{scheduler, [this](auto work) { loop.post(std::move(work)); }};
    TempDir root;

    // The error of a fetch that must fail, and how long it took.
    std::string failure(const std::string& url, long long* elapsedMs = nullptr) {
        const auto start = std::chrono::steady_clock::now();
        // Stays in place when the fetch succeeds, so an unexpected success fails the callers'
        // checks on the message.
        std::string message = "no error";
        try {
            internet.openUrl(url);
        } catch (const NetError& error) {
            message = error.what();
        }
        if (elapsedMs) {
            *elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
        }
        return message;
    }
};

TEST_F(HttpTest, FetchesThePageAsItIs) {
    const std::string list = "*\r\n12\r\n 250 \r\nAnne\r\n";
    writeFile(root.file("hs1-1.txt"), list);
    HttpServer server(root.path());
    EXPECT_EQ(internet.openUrl(server.url("/hs1-1.txt")), list);
}

TEST_F(HttpTest, RepliesLongerThanAPageTakesAreStoppedAsFailedFetches) {
    // The limit is inclusive: a page of exactly max bytes arrives whole, one byte more is an
    // error.
    const std::size_t max = platform::Internet::kMaxPageBytes;
    writeFile(root.file("full.txt"), std::string(max, 'x'));
    writeFile(root.file("over.txt"), std::string(max + 1, 'x'));
    HttpServer files(root.path());
    EndlessHttpServer endless;
    internet.setTimeoutMs(5000);  // the endless reply would otherwise end here
    EXPECT_EQ(internet.openUrl(files.url("/full.txt")).size(), max);
    // The two replies exceed the limit in different ways. http.server announces the length of
    // over.txt in its header, while the endless server announces none, so there the limit has to
    // be applied as the bytes arrive.
    for (const std::string& url : {files.url("/over.txt"), endless.url("/version.txt")}) {
        const std::string message = failure(url);
        EXPECT_EQ(message, url + ": the reply is larger than 64 KB");
    }
}

TEST_F(HttpTest, MissingPageIsAnErrorNamingStatusAndAddress) {
    HttpServer server(root.path());
    // Nothing was written to root, so the server itself answers with 404.
    const std::string url = server.url("/raviviroru/version.txt");
    const std::string message = failure(url);
    EXPECT_NE(message.find("404"), std::string::npos) << message;
    EXPECT_NE(message.find(url), std::string::npos) << message;
}

TEST_F(HttpTest, RefusedConnectionFailsAtOnce) {
    long long elapsed = 0;
    const std::string url = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/x.txt";
    const std::string message = failure(url, &elapsed);
    EXPECT_NE(message.find(url), std::string::npos) << message;
    // The refusal comes from the system at once and must not wait for the time-out.
    EXPECT_LT(elapsed, 2000);
}

TEST_F(HttpTest, SilentServerTimesOut) {
    SilentServer silent;
    internet.setTimeoutMs(400);
    long long elapsed = 0;
    const std::string message =
        failure("http://127.0.0.1:" + std::to_string(silent.port()) + "/x.txt", &elapsed);
    EXPECT_NE(message.find("no answer within 0.4 s"), std::string::npos) << message;
    // Failing much earlier than the 400 ms would mean that something other than the time-out ended
    // the fetch.
    EXPECT_GE(elapsed, 350);
    EXPECT_LT(elapsed, 400 + 1000);
}

TEST_F(HttpTest, UntrustedCertificateIsRefused) {
    TempDir certs;
    makeCertificate(certs.path());
    writeFile(root.file("a.txt"), "secret page");
    HttpServer server(root.path(), certs.path());
    // The certificate is self-signed and the control was not told to trust it, so the page must
    // not be fetched although it exists.
    const std::string message = failure(server.url("/a.txt"));
    EXPECT_NE(message.find("certificate"), std::string::npos) << message;
}

TEST_F(HttpTest, TrustedCertificateServesTheHttpsPage) {
    TempDir certs;
    makeCertificate(certs.path());
    writeFile(root.file("a.txt"), "secure page");
    HttpServer server(root.path(), certs.path());
    std::atomic<bool> abort{false};
    const platform::HttpResult result =
        platform::httpGet(server.url("/a.txt"), {2000, certs.file("cert.pem")}, abort);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.body, "secure page");
}

TEST_F(HttpTest, OnlyWebAddressesAreFetched) {
    // The file exists, so a fetch that accepted the scheme would succeed and failure() would
    // return "no error", which lacks the address.
    writeFile(root.file("local.txt"), "x");
    const std::string message = failure("file://" + root.file("local.txt"));
    EXPECT_NE(message.find("file://"), std::string::npos) << message;
}

TEST(AddressForMessages, DropsUserAndPassword) {
    // Only an @ between "://" and the next slash separates a login from the host, and the last one
    // there counts: "a:b@c@host" leaves "host". An @ in the path or the query stays, and so does
    // text without a scheme.
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"http://host/a@b.txt", "http://host/a@b.txt"},
        {"http://user:pw@host:80/x", "http://host:80/x"},
        {"ftp://u@h", "ftp://h"},
        {"https://a:b@c@host/p?q=@", "https://host/p?q=@"},
        {"host/x", "host/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::addressForMessages(c.url), c.shown) << c.url;
}

}  // namespace
