// PlainHttpServer: the HTTP library's server (plain HTTP) with its own loop
// over the requests of one kept-alive connection.
//
// The library waits for a connection's next request by polling in steps of ten
// milliseconds with a millisecond's sleep between them, so every idle
// connection wakes its worker ninety times a second; with a hundred clients
// those wake-ups cost a daemon a good share of a core and delay the calls. Here
// a worker waits for the next request in one poll that ends when bytes arrive,
// the connection closes or the keep-alive time passes. An answer's header and
// body leave in one send, and bytes read ahead stay for the next request.
//
// Everything else is the library's: parsing, routing, limits, read and write
// time-outs per operation. TLS connections keep the library's own loop
// (httplib::SSLServer). Threads as the library: one worker per connection.
#pragma once

#include <httplib.h>

namespace kv::server {

class PlainHttpServer : public httplib::Server {
private:
    bool process_and_close_socket(socket_t sock) override;
};

} // namespace kv::server
