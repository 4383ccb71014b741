// SPDX-License-Identifier: MIT
// LoopbackConnection: a TCP connection to this machine whose client end can
// be reset, so that a read from the accepted end fails (ECONNRESET) after
// the bytes sent before it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

class LoopbackConnection {
 public:
  LoopbackConnection() {
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* any = reinterpret_cast<sockaddr*>(&address);
    client_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool made =
        server >= 0 && client_ >= 0 && bind(server, any, length) == 0 &&
        listen(server, 1) == 0 && getsockname(server, any, &length) == 0 &&
        connect(client_, any, length) == 0 &&
        (accepted_ = accept4(server, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;
    if (server >= 0) close(server);
    if (!made) throw std::runtime_error("cannot connect on loopback");
  }
  ~LoopbackConnection() {
    if (client_ >= 0) close(client_);
    if (accepted_ >= 0) close(accepted_);
  }
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;

  int client() const { return client_; }
  int accepted() const { return accepted_; }
  // Closes the accepted end here, once a child process holds its own copy.
  void releaseAccepted() {
    close(accepted_);
    accepted_ = -1;
  }
  // Resets the connection: the other end's next read fails.
  void reset() {
    const linger now{1, 0};
    setsockopt(client_, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    close(client_);
    client_ = -1;
  }

 private:
  int client_ = -1;
  int accepted_ = -1;
};
