// The page's HTTP server: the page and its script, and the requests they
// make, answered by page/page_jobs.h. It listens on the loopback
// addresses alone (127.0.0.1, and ::1 where the system has it) and answers
// only a request that
//   - carries the token (its `t` query parameter or the X-Labelgen-Token
//     header): any other gets 403 and an empty body;
//   - names this server in Host (127.0.0.1, localhost or [::1] with its
//     port) and, where it has one, in Origin: a page of another site, or one
//     reached through a name rebound to this machine, gets 403;
//   - holds at most kMostHeaders headers and kMostBody bytes of body (431,
//     413), and comes within the timeouts below.
// It serves only the assets built into the program (page/page_assets.h)
// and documents made in memory: no request names a file it reads or writes.
//
// Threads: the server answers on threads of its own (which take no
// signals), several requests at once; its owner starts and stops it from
// one thread.
#pragma once

#include <memory>
#include <string>

#include "page/page_answers.h"

namespace driver {

inline constexpr std::size_t kMostBody = 20 * 1024 * 1024;  // a list file dropped on the page
inline constexpr std::size_t kMostHeaders = 64;
inline constexpr int kRequestTimeoutSeconds = 10;  // each read or write of a request

class PageServer {
public:
    // Listens at `port` (0: one the system picks) on both addresses; throws
    // std::runtime_error where it cannot listen at 127.0.0.1. What `host`
    // points to outlives the server.
    PageServer(std::string token, int port, PageHost host = {});
    ~PageServer();  // stops, once every request in hand is answered
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    int port() const;
    // The page's address with the token: http://127.0.0.1:PORT/?t=TOKEN
    std::string address() const;

private:
    struct Listening;
    std::unique_ptr<Listening> listening_;
};

}  // namespace driver
