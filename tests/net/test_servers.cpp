/*
 * Starts web and FTP servers as Python child processes and makes the certificate that the TLS ones
 * need. Each constructor launches a script or module and then blocks in readPort until the child
 * prints its port. The servers bind port 0, so the system picks a free one and parallel runs do
 * not collide. The port is printed only after the socket listens, so a test can connect as soon as
 * the constructor returns.
 */
#include "tests/net/test_servers.h"

#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr const char* kPython = "/usr/bin/python3";
constexpr int kStartMs = 10000;

// Expects cert.pem and key.pem, as makeCertificate writes them, in the folder given as second
// argument. The listening socket itself is wrapped, so plain HTTP gets no answer.
constexpr const char* kHttpsScript = R"(
import functools, http.server, ssl, sys
root, certs = sys.argv[1], sys.argv[2]
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args): pass
server = http.server.HTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=root))
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certs + "/cert.pem", certs + "/key.pem")
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// Sends no Content-Length, so the client cannot tell the size beforehand. A block is 5 * 8192 =
// 40960 bytes, so the second one passes 64 KB. The loop ends when the client hangs up and write
// raises OSError.
constexpr const char* kEndlessScript = R"(
import http.server
class Endless(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def do_GET(self):
        self.send_response(200)
        self.end_headers()
        block = b"0.93\n" * 8192
        try:
            while True:
                self.wfile.write(block)
        except OSError:
            pass
server = http.server.HTTPServer(("127.0.0.1", 0), Endless)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// With certificates the server demands TLS on the control connection (user
// name, password and commands) and declines it for data: pyftpdlib starts a
// data connection's handshake only after the transfer command, libcurl at
// once, so the two cannot agree on encrypted data.
constexpr const char* kFtpScript = R"(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
root, user, password, certs = sys.argv[1:5]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmw")
class ControlOnlyTls(TLS_FTPHandler):
    def ftp_PROT(self, line):
        self.respond("536 Only the control connection is protected.")
handler = ControlOnlyTls if certs else FTPHandler
if certs:
    handler.certfile = certs + "/cert.pem"
    handler.keyfile = certs + "/key.pem"
    handler.tls_control_required = True
handler.authorizer = authorizer
handler.auth_failed_timeout = 0
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
)";

int readPort(ChildProcess& process, const std::string& what) {
    const std::string line = process.readLine(kStartMs);
    // http.server says "Serving HTTP on 127.0.0.1 port N (...)"; ours print N.
    const std::size_t at = line.find("port ");
    // Skips the five characters of "port "; for "... port 8123 (...)" this leaves "8123 (...)",
    // and atoi stops at the blank.
    const std::string number = at == std::string::npos ? line : line.substr(at + 5);
    const int port = std::atoi(number.c_str());
    // atoi gives 0 for an empty line or an error text, so a child that failed to start ends here,
    // with its output in the message.
    if (port <= 0) throw std::runtime_error(what + " did not start: \"" + line + "\"");
    return port;
}

}  // namespace

// Writes a self-signed certificate and its key. The address is a subjectAltName because clients
// compare the host with that, and the key has no passphrase, so the servers can load it
// unattended. The single quotes let dir hold blanks, but not a single quote.
void makeCertificate(const std::string& dir) {
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        dir + "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl failed");
}

HttpServer::HttpServer(const std::string& root, const std::string& certDir)
    : scheme_(certDir.empty() ? "http" : "https") {
    if (certDir.empty()) {
        // The option -u matters: output to a pipe is otherwise buffered, and readPort would wait
        // for a line that the server has already printed.
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            kPython, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", root});
    } else {
        process_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{kPython, "-u", "-c", kHttpsScript, root, certDir});
    }
    port_ = readPort(*process_, "http.server");
}

// The path must begin with a slash, as none is added.
std::string HttpServer::url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

EndlessHttpServer::EndlessHttpServer() {
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{kPython, "-u", "-c", kEndlessScript});
    port_ = readPort(*process_, "the endless server");
}

std::string EndlessHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

FtpServer::FtpServer(const std::string& root, const std::string& user, const std::string& password,
                     const std::string& certDir) {
    // certDir is passed even when it is empty, because the script unpacks exactly four arguments;
    // an empty one selects the plain FTP handler.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{kPython, "-u", "-c", kFtpScript, root, user, password, certDir});
    port_ = readPort(*process_, "pyftpdlib");
}

}  // namespace testsupport
