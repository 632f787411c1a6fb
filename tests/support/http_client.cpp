/*
 * Sends blocking HTTP/1.1 requests over one kept connection and hands back the parsed answer, or
 * an empty Result on failure. Get, Put and both Posts end in send(), which connects when there is
 * no connection, writes the request, reads one response and drops the connection when it can't be
 * used again. The multipart Post first builds its body as text and then goes through the plain
 * one. The connection is state shared by successive calls, with no locking, so a client serves one
 * thread at a time.
 */
#include "tests/support/http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

namespace testing_support::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

}  // namespace

// The socket is built on `io`, so `io` must be declared first: it is then made before the socket
// and destroyed after it.
struct Client::Connection {
    asio::io_context io;
    tcp::socket socket{io};
    // A read may take in more bytes than one response needs. They stay here for the next read, so
    // the buffer has to live and die with its socket.
    beast::flat_buffer buffer;
};

std::string Response::get_header_value(const std::string& name) const {
    // The map orders its keys with regard to case, so find() would miss "content-type" for
    // "Content-Type"; hence the walk over all the fields.
    for (const auto& [key, value] : headers)
        if (beast::iequals(key, name)) return value;
    return "";
}

Client::Client(std::string host, int port) : host_(std::move(host)), port_(port) {}
// Defined here, where Connection is a complete type, as the unique_ptr needs in order to delete
// it.
Client::~Client() = default;

Result Client::send(const std::string& method, const std::string& path, const Headers& headers,
                    const std::string& body) {
    // A connection the server closed (after a refusal, or idle) is opened again once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        beast::error_code error;
        if (!connection_) {
            connection_ = std::make_unique<Connection>();
            // make_address resolves no names and throws on anything but a numeric IP address; a
            // connection that fails is reported through `error` instead.
            connection_->socket.connect(tcp::endpoint(asio::ip::make_address(host_), static_cast<unsigned short>(port_)),
                                        error);
            if (error) {
                connection_.reset();
                return {};
            }
        }
        beast::http::request<beast::http::string_body> request;
        request.method_string(method);
        request.target(path);
        request.version(11);
        request.set(beast::http::field::host, host_ + ":" + std::to_string(port_));
        for (const auto& [name, value] : headers) {
            // insert() adds a field without replacing one of the same name, so the default Host
            // must go first or two would be sent. Other repeated names are all kept.
            if (beast::iequals(name, "Host")) request.erase(beast::http::field::host);
            request.insert(name, value);
        }
        request.body() = body;
        // Sets Content-Length. An empty POST or PUT needs it too, as a stated length of 0, while a
        // GET without a body goes without.
        if (!body.empty() || method == "POST" || method == "PUT") request.prepare_payload();
        beast::http::write(connection_->socket, request, error);
        beast::http::response_parser<beast::http::string_body> parser;
        // Beast's own limits on body and header size would turn a large answer into a read error,
        // so the first is lifted and the second raised to 1 MiB.
        parser.body_limit(boost::none);
        parser.header_limit(1024 * 1024);
        // A refusal may come while the body still goes: read it all the same.
        beast::error_code read_error;
        beast::http::read(connection_->socket, connection_->buffer, parser, read_error);
        if (read_error) {
            // Dropping the connection also discards any half-read answer in its buffer. The second
            // pass then connects afresh and sends the whole request again; other errors, or a
            // second failure, give an empty Result.
            connection_.reset();
            if (attempt == 0 && (read_error == beast::http::error::end_of_stream || read_error == asio::error::eof ||
                                 read_error == asio::error::connection_reset))
                continue;
            return {};
        }
        Response response;
        const auto& message = parser.get();
        response.status = static_cast<int>(message.result_int());
        for (const auto& field : message)
            response.headers.emplace(std::string(field.name_string()), std::string(field.value()));
        response.body = message.body();
        // The server has said it will close, so the next send() starts with a new connection
        // instead of spending its first attempt on this one.
        if (!message.keep_alive()) connection_.reset();
        return Result(std::move(response));
    }
    return {};
}

Result Client::Get(const std::string& path, const Headers& headers) { return send("GET", path, headers, ""); }

Result Client::Post(const std::string& path, const Headers& headers, const std::string& body,
                    const std::string& content_type) {
    Headers with_type = headers;
    // This adds to the caller's headers: a Content-Type already among them is sent as well.
    with_type.emplace("Content-Type", content_type);
    return send("POST", path, with_type, body);
}

Result Client::Put(const std::string& path, const Headers& headers, const std::string& body,
                   const std::string& content_type) {
    Headers with_type = headers;
    with_type.emplace("Content-Type", content_type);
    return send("PUT", path, with_type, body);
}

Result Client::Post(const std::string& path, const Headers& headers, const MultipartFormDataItems& form) {
    // The boundary is fixed and not looked for in the parts, so no part's content may contain it.
    const std::string boundary = "labelgen-test-boundary-7MA4YWxkTrZu0gW";
    std::string body;
    for (const MultipartFormData& part : form) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
        if (!part.filename.empty()) body += "; filename=\"" + part.filename + "\"";
        body += "\r\n";
        if (!part.content_type.empty()) body += "Content-Type: " + part.content_type + "\r\n";
        // The first line break ends the part's headers with a blank line; the one after the
        // content belongs to the next boundary, not to the content. An empty form yields the
        // closing boundary alone.
        body += "\r\n" + part.content + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return Post(path, headers, body, "multipart/form-data; boundary=" + boundary);
}

}  // namespace testing_support::http
