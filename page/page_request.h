// One request of the page as the server hands it on, and its answer: the
// seam between HTTP (page/page_server.h, which alone knows the protocol,
// its bounds and its rules) and the page's answers (page/page_answers.h,
// which alone knows what a request means). Plain values.
#pragma once

#include <string>

namespace driver {

// A request that has passed every rule of the server (token, Host, Origin,
// the bounds on headers and body, the timeouts): its method, its path
// without the query ("/api/rows"), the media type it says its body is (""
// where it says none) and the whole body, however it was sent.
struct PageRequest {
    std::string method;
    std::string path;
    std::string content_type;
    std::string body;
};

// What the server sends back: the status, the media type and the body, and
// for a download the file name the browser saves it under ("" for none).
struct PageAnswer {
    int status = 200;
    std::string content_type;
    std::string body;
    std::string file_name;
};

}  // namespace driver
