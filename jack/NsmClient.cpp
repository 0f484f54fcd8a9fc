/*
 * Speaks the session manager's OSC protocol through liblo. The constructor resolves the server's
 * URL, opens a reply port of the same protocol and registers a static handler for each request
 * path, with this object as the handler's user data. Messages are handled only while poll() drains
 * the port. Each handler asks the listener and sends back a reply or an error; for an error aimed
 * at the announce, it records the refusal instead.
 */
#include "jack/NsmClient.h"

#include <unistd.h>

#include <cstring>

#include "commandline/ToolError.h"

namespace {

// The version of the session protocol this client follows.
constexpr int apiMajor = 1;
constexpr int apiMinor = 2;
// Sessions switch without a restart; the window is the user's to show or hide.
constexpr const char* capabilities = ":switch:optional-gui:";
// The protocol's code for a failure it has no other code for.
constexpr int generalError = -1;

constexpr const char* openPath = "/nsm/client/open";
constexpr const char* savePath = "/nsm/client/save";
constexpr const char* announcePath = "/nsm/server/announce";

// liblo reports a bad packet here; the session goes on.
void ignoreOscError(int, const char*, const char*) {}

}  // namespace

NsmClient::NsmClient(const std::string& url, Listener& listener) : listener_(listener) {
  server_ = lo_address_new_from_url(url.c_str());
  // The answering port must use the URL's transport, so the protocol id is taken from the URL; a
  // negative id counts as no usable server.
  int protocol = lo_url_get_protocol_id(url.c_str());
  if (server_ == nullptr || protocol < 0) {
    if (server_ != nullptr) lo_address_free(server_);
    throw ToolError("NSM_URL \"" + url + "\" names no session manager");
  }
  // A null port lets liblo pick a free one, and every send goes out from it, so the server's
  // requests and replies come back to this port.
  own_ = lo_server_new_with_proto(nullptr, protocol, ignoreOscError);
  if (own_ == nullptr) {
    lo_address_free(server_);
    throw ToolError("cannot open a port to answer the session manager");
  }
  // Type strings filter the messages: only an open with three strings or a save with no arguments
  // reaches its handler, and liblo drops other shapes.
  lo_server_add_method(own_, openPath, "sss", opened, this);
  lo_server_add_method(own_, savePath, "", saved, this);
  lo_server_add_method(own_, "/nsm/client/show_optional_gui", "", shown, this);
  lo_server_add_method(own_, "/nsm/client/hide_optional_gui", "", hidden, this);
  lo_server_add_method(own_, "/error", "sis", announceFailed, this);
}

NsmClient::~NsmClient() {
  lo_server_free(own_);
  lo_address_free(server_);
}

void NsmClient::announce(const std::string& name, const std::string& executable) {
  lo_send_from(server_, own_, LO_TT_IMMEDIATE, announcePath, "sssiii", name.c_str(), capabilities, executable.c_str(),
               apiMajor, apiMinor, static_cast<int>(getpid()));
}

void NsmClient::poll() {
  // A zero timeout makes each receive return at once; the loop stops at the first call that
  // handles nothing or fails.
  while (lo_server_recv_noblock(own_, 0) > 0) {
  }
}

void NsmClient::tellWindow(bool shown) {
  lo_send_from(server_, own_, LO_TT_IMMEDIATE, shown ? "/nsm/client/gui_is_shown" : "/nsm/client/gui_is_hidden", "");
}

void NsmClient::answer(const char* request, const std::string& failure) {
  if (failure.empty()) {
    lo_send_from(server_, own_, LO_TT_IMMEDIATE, "/reply", "ss", request, "done");
  } else {
    lo_send_from(server_, own_, LO_TT_IMMEDIATE, "/error", "sis", request, generalError, failure.c_str());
  }
}

int NsmClient::opened(const char*, const char*, lo_arg** argv, int, lo_message, void* self) {
  auto* client = static_cast<NsmClient*>(self);
  // argv[0] is the session path and argv[2] the client id; the middle string is not passed on.
  client->answer(openPath, client->listener_.openSession(&argv[0]->s, &argv[2]->s));
  return 0;
}

int NsmClient::saved(const char*, const char*, lo_arg**, int, lo_message, void* self) {
  auto* client = static_cast<NsmClient*>(self);
  client->answer(savePath, client->listener_.saveSession());
  return 0;
}

int NsmClient::shown(const char*, const char*, lo_arg**, int, lo_message, void* self) {
  auto* client = static_cast<NsmClient*>(self);
  // What the listener reports is sent, so a window that failed to open is reported as hidden even
  // when showing was asked.
  client->tellWindow(client->listener_.showWindow(true));
  return 0;
}

int NsmClient::hidden(const char*, const char*, lo_arg**, int, lo_message, void* self) {
  auto* client = static_cast<NsmClient*>(self);
  client->tellWindow(client->listener_.showWindow(false));
  return 0;
}

// Only the announce is answered with an error this client waits for; others are not its business.
int NsmClient::announceFailed(const char*, const char*, lo_arg** argv, int, lo_message, void* self) {
  // argv[0] names the request that failed; errors about any other request leave refusal_ as it is.
  if (std::strcmp(&argv[0]->s, announcePath) != 0) return 0;
  auto* client = static_cast<NsmClient*>(self);
  client->refusal_ = &argv[2]->s;
  // An empty reason would leave refused() false, so a fixed text stands in for it.
  if (client->refusal_.empty()) client->refusal_ = "the session manager refused the announce";
  return 0;
}
