#pragma once
#include <lo/lo.h>

#include <string>

// The application's side of a Non/New Session Manager session, over OSC: it announces itself to the
// server NSM_URL names, and hands what the server asks (open a session's state, save it, show or
// hide the window) to its listener, answering each as the protocol wants. Messages are taken only
// in poll(), on the caller's thread, so the listener needs no lock; a message of another shape than
// the protocol's is ignored.
class NsmClient {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // The session's state lives under `path`; `clientId` is the name to take (the JACK client's).
    // Empty when done, else why not, which the server is told.
    virtual std::string openSession(const std::string& path, const std::string& clientId) = 0;
    // Empty when the state is written, else why not.
    virtual std::string saveSession() = 0;
    // Opens or closes the window; whether it is shown afterwards.
    virtual bool showWindow(bool shown) = 0;
  };

  // Throws ToolError for a URL that names no OSC server.
  NsmClient(const std::string& url, Listener& listener);
  ~NsmClient();
  NsmClient(const NsmClient&) = delete;
  NsmClient& operator=(const NsmClient&) = delete;

  // Tells the server this program and what it can do.
  void announce(const std::string& name, const std::string& executable);
  // Handles every message that has arrived; returns at once when there is none.
  void poll();
  // The server turned the announce down; refusal() says why.
  bool refused() const { return !refusal_.empty(); }
  const std::string& refusal() const { return refusal_; }
  // Tells the server whether the window is shown (after the user closed it, say).
  void tellWindow(bool shown);

 private:
  static int opened(const char*, const char*, lo_arg** argv, int, lo_message, void* self);
  static int saved(const char*, const char*, lo_arg** argv, int, lo_message, void* self);
  static int shown(const char*, const char*, lo_arg** argv, int, lo_message, void* self);
  static int hidden(const char*, const char*, lo_arg** argv, int, lo_message, void* self);
  static int announceFailed(const char*, const char*, lo_arg** argv, int, lo_message, void* self);
  void answer(const char* request, const std::string& failure);

  Listener& listener_;
  lo_address server_ = nullptr;
  lo_server own_ = nullptr;
  std::string refusal_;
};
