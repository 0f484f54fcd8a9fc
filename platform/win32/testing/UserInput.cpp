/*
 * Records a script of pointer and key actions as closures and plays it on a thread of its own,
 * each action running the xdotool program and waiting for it. The thread that owns the windows
 * calls start, does its own work, then calls finish, which pumps its messages while the script
 * runs so the input reaches those windows. The destructor waits for the script to end before
 * freeing it.
 */
#include "platform/win32/testing/UserInput.h"

#include <functional>

#include "platform/win32/Win32Handles.h"

namespace win32 {

namespace {

// X numbers its buttons 1 for left, 2 for middle and 3 for right.
const char* buttonNumber(Button button) {
  switch (button) {
    case Button::Right:
      return "3";
    case Button::Middle:
      return "2";
    case Button::Left:
      break;
  }
  return "1";
}

// The input goes through the X server the program's windows are on, as a user's does: wine runs the
// Unix program itself and hears of the input as of any other.
void xdotool(const std::string& arguments) {
  std::string command = "/usr/bin/xdotool " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
  // Waits at most ten seconds for each command; a command that cannot start is skipped without any
  // report.
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

std::string keyName(uint8_t virtualKey) {
  switch (virtualKey) {
    case VK_RETURN:
      return "Return";
    case VK_DOWN:
      return "Down";
    case VK_UP:
      return "Up";
    case VK_ESCAPE:
      return "Escape";
    default:
      // Any other virtual key is passed as the single character with the same code, as for letters
      // and digits.
      return std::string(1, static_cast<char>(virtualKey));
  }
}

}  // namespace

struct UserInput::Script {
  std::vector<std::function<void()>> steps;
  HANDLE thread = nullptr;

  static DWORD WINAPI run(void* self) {
    for (auto& step : static_cast<Script*>(self)->steps) step();
    return 0;
  }
};

UserInput::UserInput() : script_(new Script) {}

UserInput::~UserInput() {
  if (script_->thread) {
    // Waiting first keeps the thread from running the steps of a freed script.
    WaitForSingleObject(script_->thread, INFINITE);
    CloseHandle(script_->thread);
  }
  delete script_;
}

UserInput& UserInput::click(Point screen, Button button, int32_t holdMillis) {
  return moveTo(screen).pause(50).press(button).pause(holdMillis).release(button).pause(50);
}

UserInput& UserInput::moveTo(Point screen) {
  script_->steps.push_back([screen] { xdotool("mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y)); });
  return *this;
}

UserInput& UserInput::press(Button button) {
  script_->steps.push_back([button] { xdotool(std::string("mousedown ") + buttonNumber(button)); });
  return *this;
}

UserInput& UserInput::release(Button button) {
  script_->steps.push_back([button] { xdotool(std::string("mouseup ") + buttonNumber(button)); });
  return *this;
}

UserInput& UserInput::type(const std::string& text) {
  script_->steps.push_back([text] { xdotool("type --delay 30 \"" + text + "\""); });
  return *this;
}

UserInput& UserInput::key(uint8_t virtualKey) {
  script_->steps.push_back([virtualKey] { xdotool("key " + keyName(virtualKey)); });
  return *this;
}

UserInput& UserInput::pause(int32_t millis) {
  script_->steps.push_back([millis] { Sleep(static_cast<DWORD>(millis)); });
  return *this;
}

UserInput& UserInput::then(void (*step)(void* data), void* data) {
  script_->steps.push_back([step, data] { step(data); });
  return *this;
}

void UserInput::start() { script_->thread = CreateThread(nullptr, 0, Script::run, script_, 0, nullptr); }

// Messages are pumped while waiting, in 10 ms slices, because the script's input and any step that
// waits on this thread's windows need them delivered. The last pump delivers what arrived as the
// thread ended.
void UserInput::finish() {
  while (script_->thread && WaitForSingleObject(script_->thread, 10) == WAIT_TIMEOUT) pumpMessages();
  pumpMessages();
}

}  // namespace win32
