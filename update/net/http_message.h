// HTTP/1.1 GET requests, and their responses as they arrive in pieces.
#pragma once

#include <optional>
#include <string>

#include "uefi/base/bytes.h"

/// Nothing when the host or path is empty, too long, or holds a character that could change the request.
std::optional<std::string> BuildHttpRequest(std::string_view host, std::string_view path);

/// Takes only a "200" response with a Content-Length and a body that is not encoded.
class HttpResponse {
public:
    enum class State { Header, Body, Complete, Refused };

    static constexpr size_t kMaximumBody = 64 << 20;

    State Feed(ByteView segment);

    bool Started() const { return !header_.empty(); }
    size_t Total() const { return body_.size(); }
    size_t Received() const { return received_; }
    Bytes TakeBody() { return std::move(body_); }

private:
    void ReadHeader(ByteReader& in);
    bool AcceptHeader();

    State state_ = State::Header;
    std::string header_;
    Bytes body_;
    size_t received_ = 0;
};
