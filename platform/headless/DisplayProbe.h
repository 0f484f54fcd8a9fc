#pragma once
#include <cstdint>

// What a display made for checking an editor (the scripted display) learns from the backend copies that
// use it: no window system does this, so a window handle carries a probe only on such a display,
// and the backend reports to it when there is one.
namespace headless {

// The live native objects of one copy of the backend, for a host that watches a module for leaks.
class ObjectCounter {
 public:
  virtual int32_t liveObjects() const = 0;

 protected:
  ~ObjectCounter() = default;
};

class DisplayProbe {
 public:
  // +1 for an initialisation of OLE, -1 for the matching uninitialisation.
  virtual void changeOleBalance(int32_t change) = 0;
  // The backend copy behind `counter` draws on this display; the counter must outlive the calls
  // that read it (a module's stays valid while the module is loaded).
  virtual void watchObjects(const ObjectCounter* counter) = 0;

 protected:
  ~DisplayProbe() = default;
};

}  // namespace headless
