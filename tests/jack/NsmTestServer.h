#pragma once
#include <lo/lo.h>

#include <optional>
#include <string>
#include <vector>

// A session manager of the tests' own, on the protocol's OSC over UDP: it takes a client's announce
// and what it sends afterwards, and sends it what a session manager sends. Every argument is kept
// as text.
class NsmTestServer {
 public:
  struct Message {
    std::string path;
    std::vector<std::string> arguments;
  };

  NsmTestServer();
  ~NsmTestServer();
  NsmTestServer(const NsmTestServer&) = delete;
  NsmTestServer& operator=(const NsmTestServer&) = delete;

  // What NSM_URL says to a client.
  std::string url() const;
  // The next message of this path whose first argument is `first` (any, when empty), from what
  // arrived and is still to come; nothing when none arrives in time. Messages passed over on the
  // way stay for a later wait.
  std::optional<Message> waitFor(const std::string& path, const std::string& first = "");
  // To the client that announced itself (after waitFor saw its announce).
  void send(lo_message message, const std::string& path);
  void sendStrings(const std::string& path, const std::vector<std::string>& arguments);
  void sendBytes(const std::string& bytes);

 private:
  static int received(const char* path, const char* types, lo_arg** argv, int argc, lo_message message, void* self);

  lo_server server_ = nullptr;
  lo_address client_ = nullptr;
  std::vector<Message> arrived_;
};
