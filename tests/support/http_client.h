// A small HTTP/1.1 client for the tests of the page's server: one
// connection a client, opened again where the server closed it, over
// loopback (Boost.Beast, as the server). Its names are those of the
// client the page tests were first written with, so they read the same.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support::http {

using Headers = std::multimap<std::string, std::string>;

struct Response {
    int status = 0;
    Headers headers;
    std::string body;
    // The first value of `name` (any case), "" where there is none.
    std::string get_header_value(const std::string& name) const;
};

// An answer, or none where the connection failed or timed out.
class Result {
public:
    Result() = default;
    explicit Result(Response response) : response_(std::move(response)) {}
    explicit operator bool() const { return response_.has_value(); }
    const Response* operator->() const { return &*response_; }
    const Response& operator*() const { return *response_; }

private:
    std::optional<Response> response_;
};

// A part of a multipart form: a field, or a file where `filename` is set.
struct MultipartFormData {
    std::string name;
    std::string content;
    std::string filename;
    std::string content_type;
};
using MultipartFormDataItems = std::vector<MultipartFormData>;

class Client {
public:
    Client(std::string host, int port);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    Result Get(const std::string& path, const Headers& headers = {});
    Result Post(const std::string& path, const Headers& headers, const std::string& body,
                const std::string& content_type);
    Result Post(const std::string& path, const Headers& headers, const MultipartFormDataItems& form);
    Result Put(const std::string& path, const Headers& headers, const std::string& body,
               const std::string& content_type);
    // Any method, the request's headers as given (a Host among them replaces the client's).
    Result send(const std::string& method, const std::string& path, const Headers& headers, const std::string& body);

private:
    struct Connection;
    std::string host_;
    int port_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace testing_support::http
