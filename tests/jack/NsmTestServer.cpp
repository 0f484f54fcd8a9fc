#include "NsmTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(10);
// A poll returns after at most this long, so anything the handler queued is checked again within
// about 20 ms.
constexpr int waitMilliseconds = 20;

// A string argument's characters start at the argument itself. Any other type comes out as "?"
// plus its type letter, e.g. "?f" for a float.
std::string argumentText(char type, const lo_arg* argument) {
  switch (type) {
    case LO_STRING:
      return &argument->s;
    case LO_INT32:
      return std::to_string(argument->i);
    default:
      return std::string("?") + type;
  }
}

}  // namespace

NsmTestServer::NsmTestServer() {
  server_ = lo_server_new_with_proto(nullptr, LO_UDP, nullptr);
  // Null path and type filters route every message to received, with this object as its user data.
  lo_server_add_method(server_, nullptr, nullptr, received, this);
}

NsmTestServer::~NsmTestServer() {
  if (client_ != nullptr) lo_address_free(client_);
  lo_server_free(server_);
}

std::string NsmTestServer::url() const {
  return "osc.udp://127.0.0.1:" + std::to_string(lo_server_get_port(server_)) + "/";
}

int NsmTestServer::received(const char* path, const char* types, lo_arg** argv, int argc, lo_message message, void* self) {
  auto* server = static_cast<NsmTestServer*>(self);
  Message got{path, {}};
  for (int i = 0; i < argc; ++i) got.arguments.push_back(argumentText(types[i], argv[i]));
  // A second announce replaces the stored client; lo_address_get_url returns an allocated string,
  // which is freed here.
  if (got.path == "/nsm/server/announce") {
    if (server->client_ != nullptr) lo_address_free(server->client_);
    char* from = lo_address_get_url(lo_message_get_source(message));
    server->client_ = lo_address_new_from_url(from);
    std::free(from);
  }
  server->arrived_.push_back(got);
  return 0;
}

std::optional<NsmTestServer::Message> NsmTestServer::waitFor(const std::string& path, const std::string& first) {
  Clock::time_point start = Clock::now();
  do {
    // Messages already queued are searched before receiving, oldest first, so the earliest match
    // wins.
    for (auto it = arrived_.begin(); it != arrived_.end(); ++it) {
      if (it->path == path && (first.empty() || (!it->arguments.empty() && it->arguments[0] == first))) {
        Message found = *it;
        arrived_.erase(it);
        return found;
      }
    }
    // The do-while receives at least once, even when nothing is queued yet.
    lo_server_recv_noblock(server_, waitMilliseconds);
  } while (Clock::now() - start < patience);
  return std::nullopt;
}

void NsmTestServer::send(lo_message message, const std::string& path) {
  // Sending from server_ makes replies come from the port the client announced to; the message is
  // freed afterwards, so callers must not reuse it.
  lo_send_message_from(client_, server_, path.c_str(), message);
  lo_message_free(message);
}

void NsmTestServer::sendStrings(const std::string& path, const std::vector<std::string>& arguments) {
  lo_message message = lo_message_new();
  for (const std::string& argument : arguments) lo_message_add_string(message, argument.c_str());
  send(message, path);
}

void NsmTestServer::sendBytes(const std::string& bytes) {
  int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  // The client's port comes from liblo's address text; the bytes go to the loopback address
  // without OSC framing.
  to.sin_port = htons(static_cast<uint16_t>(std::atoi(lo_address_get_port(client_))));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  sendto(socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  close(socket);
}
