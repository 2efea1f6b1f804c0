// The servers the network tests run against, each started on 127.0.0.1 at a
// port it picks itself and stopped with the object: Python's http.server, an
// HTTPS variant with a certificate nobody trusts, one that sends without end,
// and pyftpdlib (plain, or demanding TLS for the login).
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace testsupport {

// A self-signed certificate for 127.0.0.1 (cert.pem and key.pem in `dir`).
void makeCertificate(const std::string& dir);

class HttpServer {
  public:
    // Serves the files of `root`; with a certificate folder, over HTTPS.
    explicit HttpServer(const std::string& root, const std::string& certDir = "");
    int port() const { return port_; }
    std::string url(const std::string& path) const;

  private:
    std::unique_ptr<ChildProcess> process_;
    std::string scheme_;
    int port_ = 0;
};

// Answers every request with a body that never ends and declares no length,
// as fast as the connection takes it.
class EndlessHttpServer {
  public:
    EndlessHttpServer();
    std::string url(const std::string& path) const;

  private:
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

class FtpServer {
  public:
    // One account whose home is `root`; a wrong password is refused at once.
    // With a certificate folder the server demands TLS for the login and
    // commands.
    FtpServer(const std::string& root, const std::string& user, const std::string& password,
              const std::string& certDir = "");
    int port() const { return port_; }

  private:
    std::unique_ptr<ChildProcess> process_;
    int port_ = 0;
};

}  // namespace testsupport
