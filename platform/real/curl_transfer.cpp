/*
 * Runs one blocking libcurl transfer per call, an HTTP fetch into memory or an FTP upload or
 * listing, and turns every outcome into a result value with a readable message. Both build their
 * handle with newHandle, which wires in the time-outs and the abort flag, then add callbacks that
 * libcurl calls on the same thread during curl_easy_perform. For HTTP the callback gathers a
 * bounded body; for FTP the callbacks feed one FtpProgress, which reports the states and keeps the
 * server's last reply for the error text.
 */
#include "platform/real/curl_transfer.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/peer_excerpt.h"
#include "platform/core/plain_file.h"

namespace platform {

namespace {

// Several workers may start their first transfer together; call_once makes the others wait until
// the global set-up is complete.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK. It calls this about once a
// second even when no data moves, which bounds how long a cancel takes.
int onProgress(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

// Settings every transfer shares: time-outs, abort, certificate checks and
// no signals (libcurl runs on worker threads).
CurlHandle newHandle(const std::string& url, const TransferOptions& options,
                     const std::atomic<bool>& abort, char* errorBuffer) {
    // curl_easy_setopt is variadic and reads a long for these options, so an int must be widened
    // first.
    const long timeoutMs = options.timeoutMs;
    initialiseCurlOnce();
    CurlHandle handle(curl_easy_init());
    if (!handle) return handle;
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // This bounds the whole transfer, not just a silence: a slow but steady body is cut off too.
    // Zero would mean no limit.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
    // libcurl calls the progress function only while NOPROGRESS is 0; without this line abort
    // would go unnoticed.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&abort));
    // libcurl keeps this pointer, so the callers declare the buffer before the handle and it
    // outlives it.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    return handle;
}

std::string transportReason(CURLcode code, const char* errorBuffer, int timeoutMs) {
    if (code == CURLE_OPERATION_TIMEDOUT) return noAnswerWithin(timeoutMs);
    if (code == CURLE_ABORTED_BY_CALLBACK) return "cancelled";
    return errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
}

// The body of a page fetch, kept only up to its bound.
struct BoundedBody {
    std::string text;
    std::size_t maxBytes = 0;
    // Tells httpGet why the transfer stopped, as libcurl itself reports only a failed write.
    bool tooLarge = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* sink) {
    auto& body = *static_cast<BoundedBody*>(sink);
    const size_t bytes = size * count;
    // The text never exceeds maxBytes, so the subtraction cannot wrap, as a sum might. With a
    // bound of 100 and 90 held, 10 more bytes fit and 11 are refused whole.
    if (bytes > body.maxBytes - body.text.size()) {
        body.tooLarge = true;
        return 0;  // anything but `bytes` stops the transfer
    }
    body.text.append(data, bytes);
    return bytes;
}

// ---- FTP ----

bool validHost(const std::string& host) {
    // Keeps out characters such as '/', '@' and '#', which would change how the URL built from the
    // host is split. The colon is let through for IPv6 addresses.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':';
    });
}

bool holdsLineBreak(const std::string& text) {
    // The length 3 is needed to include the NUL, at which c_str() would cut the text; CR or LF
    // would end the FTP command line early.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

std::string escapedPath(CURL* handle, const std::string& path) {
    std::string out;
    std::size_t start = 0;
    // Each part between slashes is escaped alone, so the slashes stay separators: "a b/c#1"
    // becomes "a%20b/c%231". For the last part slash is npos, and substr clamps the huge count to
    // what is left.
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash - start);
        char* escaped = curl_easy_escape(handle, part.c_str(), static_cast<int>(part.size()));
        out += escaped ? escaped : "";
        curl_free(escaped);
        if (slash == std::string::npos) return out;
        out += '/';
        start = slash + 1;
    }
}

// The states a transfer passes, each told once and only forward.
struct FtpProgress {
    const std::function<void(int)>* onState = nullptr;
    int last = icNone;
    std::string lastReply;
    std::FILE* upload = nullptr;

    void reach(int state) {
        // Relies on the state values rising in the order of events. Callbacks may thus report
        // freely: the second socket, for FTP's data connection, tells nothing new, nor does any
        // reply line after the first.
        if (state <= last) return;
        last = state;
        (*onState)(state);
    }
};

curl_socket_t onOpenSocket(void* progress, curlsocktype, curl_sockaddr* address) {
    auto* p = static_cast<FtpProgress*>(progress);
    p->reach(icHostResolved);
    p->reach(icConnecting);
    // Replacing libcurl's own socket call means setting close-on-exec here, so child processes do
    // not inherit the connection. A result of -1 is libcurl's bad-socket value and fails the
    // connection.
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

size_t onReplyLine(char* data, size_t size, size_t count, void* progress) {
    auto* p = static_cast<FtpProgress*>(progress);
    // The data has no terminating NUL, so its length must be given.
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // The server's words end up in a message box: one short line of them.
    if (!line.empty()) p->lastReply = peerExcerpt(line, 300);
    p->reach(icConnected);
    return size * count;
}

int onRequest(void* progress, char*, char*, int, int) {
    static_cast<FtpProgress*>(progress)->reach(icRequesting);
    return CURL_PREREQFUNC_OK;
}

size_t onListing(char*, size_t size, size_t count, void* progress) {
    auto* p = static_cast<FtpProgress*>(progress);
    // The listing itself is dropped; its arrival only moves the states. An empty listing may never
    // get here, and the states then skip to icResponseReceived.
    p->reach(icRequestSent);
    p->reach(icReceivingResponse);
    return size * count;
}

size_t onUploadData(char* buffer, size_t size, size_t count, void* progress) {
    auto* p = static_cast<FtpProgress*>(progress);
    p->reach(icRequestSent);
    const size_t read = std::fread(buffer, 1, size * count, p->upload);
    // A count of 0 means the end of the file to libcurl, so a read error needs its own code, or a
    // cut-off upload would pass as complete.
    return std::ferror(p->upload) ? CURL_READFUNC_ABORT : read;
}

}  // namespace

std::string noAnswerWithin(int timeoutMs) {
    char text[48];
    // %g drops trailing zeros: 5000 gives "5 s", 1500 gives "1.5 s".
    std::snprintf(text, sizeof text, "no answer within %g s", timeoutMs / 1000.0);
    return text;
}

std::string addressForMessages(const std::string& url) {
    const std::size_t scheme = url.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const std::size_t at = url.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start || at >= end) return url;
    return url.substr(0, start) + url.substr(at + 1);
}

HttpResult httpGet(const std::string& url, const TransferOptions& options,
                   const std::atomic<bool>& abort) {
    const int timeoutMs = options.timeoutMs;
    const std::string shown = addressForMessages(url);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    BoundedBody body{{}, options.maxBodyBytes};
    CurlHandle handle = newHandle(url, options, abort, errorBuffer);
    if (!handle) return {false, {}, shown + ": cannot start a transfer"};
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own list, so a server cannot send the fetch on to another kind of
    // address.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // A declared length past the bound fails before any of the body comes.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.maxBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(h);
    // Tested before the general failure, since a body refused by appendBody would otherwise read
    // as a write error.
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return {false, {}, shown + ": " + replyLargerThan(body.maxBytes)};
    }
    if (code != CURLE_OK) {
        return {false, {}, shown + ": " + transportReason(code, errorBuffer, timeoutMs)};
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // libcurl counts an error page as a successful transfer, so the status is checked here and the
    // page's body is dropped.
    if (status >= 400) {
        return {false, {}, shown + ": the server answered HTTP " + std::to_string(status)};
    }
    return {true, std::move(body.text), {}};
}

FtpResult ftpTransfer(const FtpAccount& account, const FtpCommand& command,
                      const TransferOptions& options, const std::atomic<bool>& abort,
                      const std::function<void(int)>& onState) {
    const int timeoutMs = options.timeoutMs;
    // The checks and the opening of the local file come before the first state, so a request
    // refused here reports none. The codes returned are CURLcodes, or the server's reply code from
    // 400 up.
    if (!validHost(account.host)) return {CURLE_URL_MALFORMAT, "invalid FTP host name"};
    if (account.port < 1 || account.port > 65535) return {CURLE_URL_MALFORMAT, "invalid FTP port"};
    if (holdsLineBreak(account.user) || holdsLineBreak(account.password)) {
        return {CURLE_LOGIN_DENIED, "the FTP user name or password holds a line break"};
    }
    FtpProgress progress;
    progress.onState = &onState;
    std::unique_ptr<std::FILE, FileCloser> upload;
    if (command.op == FtpCommand::Op::Put) {
        PlainFile local = openPlainFileForReading(command.local);
        if (local.opened()) upload.reset(::fdopen(local.file.get(), "rb"));
        if (!upload) {
            // Two steps can fail: the opening, which brings its own reason, or fdopen, which
            // leaves it in errno.
            const std::string reason = local.opened() ? std::strerror(errno) : local.reason;
            return {CURLE_READ_ERROR,
                    "cannot read the local file " + command.local + ": " + reason};
        }
        local.file.release();  // the stream closes it now
        progress.upload = upload.get();
    }
    progress.reach(icResolvingHost);

    const bool ipv6 = account.host.find(':') != std::string::npos;
    std::string url = "ftp://" + (ipv6 ? "[" + account.host + "]" : account.host) + ":" +
                      std::to_string(account.port) + "/";
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CurlHandle handle = newHandle(url, options, abort, errorBuffer);
    if (!handle) return {CURLE_FAILED_INIT, "cannot start a transfer"};
    CURL* h = handle.get();
    if (command.op == FtpCommand::Op::Put) {
        // The path is added only now because escaping needs a handle; the URL must then be set
        // again, as libcurl copied the shorter one.
        url += escapedPath(h, command.remote);
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, onUploadData);
        curl_easy_setopt(h, CURLOPT_READDATA, &progress);
    } else {
        curl_easy_setopt(h, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onListing);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &progress);
    }
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, account.password.c_str());
    // TRY asks for TLS but goes on without it when the server does not offer it.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    // This option takes whole seconds; rounding up makes 1500 ms into 2 and keeps 500 ms from
    // becoming 0.
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     static_cast<long>((timeoutMs + 999) / 1000));
    curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &progress);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onReplyLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &progress);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, onRequest);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &progress);

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK) {
        progress.reach(icResponseReceived);
        return {};
    }
    long reply = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
    // The server's own words explain a refusal best, such as a 530 at login. After a time-out the
    // last reply may belong to an earlier step, so the time-out is told instead.
    if (reply >= 400 && !progress.lastReply.empty() && code != CURLE_OPERATION_TIMEDOUT) {
        return {static_cast<int>(reply), progress.lastReply};
    }
    return {static_cast<int>(code), transportReason(code, errorBuffer, timeoutMs)};
}

}  // namespace platform
