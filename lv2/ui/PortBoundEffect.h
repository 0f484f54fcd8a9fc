#pragma once
#include <cstdint>

#include "core/EffectState.h"
#include "core/Parameters.h"
#include "editor/EffectBinding.h"
#include "lv2/PortTable.h"

// The effect as a UI reaches it: through the plug-in's control ports. The host tells the UI each
// port's value (portChanged), and the UI tells the host a user's value in the port's own units.
// One parameter per port, except Speed: the rate port while free-running, the note port while
// synchronised, both kept as Speed's two faces. A port value the port already holds changes
// nothing, so the host's echo of the UI's own write does not come back to the editor as a host
// change, as in every other front end. Everything runs on the host's UI thread.
class PortBoundEffect final : private EffectBinding::Notifier {
 public:
  // Where a user's value goes: the host's write function for a control port's float value.
  class PortWriter {
   public:
    virtual void writePort(PortIndex port, float value) = 0;
    // The start and end of a user's gesture on a port; hosts without the touch feature ignore it.
    virtual void touchPort(PortIndex port, bool grabbed) = 0;

   protected:
    ~PortWriter() = default;
  };

  explicit PortBoundEffect(PortWriter& writer);

  // A port's value as the host sent it; ports that set no parameter (audio, time, the bypass, which
  // the panel has no control for) and indices past the table are ignored. The parameter a new
  // value sets is marked for the editor's next idle.
  void portChanged(uint32_t port, float value);

  // What the editor edits.
  EffectBinding& binding() { return binding_; }

 private:
  void beginEdit(int32_t index) override;
  void automate(int32_t index, float value) override;
  void endEdit(int32_t index) override;
  // The port that carries a parameter now (Speed's depends on Sync); PortCount for none.
  PortIndex portOf(int32_t index) const;

  PortWriter& writer_;
  EffectState state_;
  EffectBinding binding_;
  // What each port holds, as the host last told it or the UI last wrote it.
  float portValues_[PortCount];
};
