// The page's HTTP server: the page and its script, and the requests they
// make, answered by page/page_answers.h (answer_request). It listens on
// the loopback addresses alone (127.0.0.1, and ::1 where the system has
// it) and answers only a request that
//   - carries the token (its `t` query parameter or the X-Labelgen-Token
//     header): any other gets 403 and an empty body;
//   - names this server in Host (127.0.0.1, localhost or [::1] with its
//     port) and, where it has one, in Origin: a page of another site, or one
//     reached through a name rebound to this machine, gets 403;
//   - holds at most kMostHeaders headers of kMostHeaderBytes each (431)
//     and kMostBody bytes of body however it is sent, with a
//     Content-Length or chunked (413, with a line the page shows), and
//     arrives whole within kRequestTimeoutSeconds of its first byte.
// It serves only the assets built into the program (page/page_assets.h)
// and documents made in memory: no request names a file it reads or writes.
//
// Threads: one thread of its own does all the I/O, for every connection
// at once, so a slow or idle connection holds no thread; the answers run
// on three more, off the I/O, each taking its requests one at a time in
// the order they came: the page's reads (GET) on one; the rows' verdicts
// and the template search (POST /api/rows, /api/search: plain functions of
// the request, no run) on the second, so that a book scanned or a search
// typed waits for no sheet of a long list; and its work (POST: summaries,
// sheets, previews, lists, covers, prints) on the third. A request with the
// header `X-Labelgen-Supersede: KEY` takes the place of one with the same
// KEY still waiting for its thread, which is answered 409 with an empty
// JSON object. None of these
// threads takes signals. The owner starts and stops the server from one
// thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "page/page_answers.h"

namespace driver {

inline constexpr std::size_t kMostBody = 20 * 1024 * 1024;  // a list file dropped on the page
inline constexpr std::size_t kMostHeaders = 64;
inline constexpr std::size_t kMostHeaderBytes = 8 * 1024;  // a header's name and value
inline constexpr int kRequestTimeoutSeconds = 10;  // a whole request from its first byte; an answer's sending
inline constexpr int kIdleSeconds = 5;             // a connection kept open with no request begun
inline constexpr std::size_t kMostConnections = 256;  // past it the oldest that waits on no answer is closed

// The page's address with its token: http://127.0.0.1:PORT/?t=TOKEN
std::string page_address(int port, const std::string& token);
// Whether a page server of this token answers at `port` of 127.0.0.1
// within `within`: one started before, still running. Never fails. The
// run's own thread.
bool page_answers(int port, const std::string& token, std::chrono::milliseconds within);

class PageServer {
public:
    // Listens at `port` (0: one the system picks) on both addresses; throws
    // std::runtime_error where it cannot listen at 127.0.0.1. What `host`
    // points to outlives the server.
    PageServer(std::string token, int port, PageHost host = {});
    // stop(), waiting for the answer running as long as it takes.
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    int port() const;
    // The page's address with the token: http://127.0.0.1:PORT/?t=TOKEN
    std::string address() const;

    // Stops listening, closes every connection and drops the requests
    // waiting for their thread, then gives the answers running up to
    // `grace` to end. False where one still runs: the server may then be
    // neither destroyed nor used, and its owner ends the process without
    // unwinding what the answers use (the host's files, fonts, templates).
    // Nothing of the user's is at stake there: a document printed is put in
    // place by the host's safe write, whole or not at all.
    bool stop(std::chrono::milliseconds grace);

    struct Listening;  // the sockets, connections and threads: page_server.cpp's alone

private:
    std::unique_ptr<Listening> listening_;
};

}  // namespace driver
