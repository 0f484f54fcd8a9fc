#pragma once
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Dice.h"
#include "GuardedBuffer.h"
#include "HostileSequence.h"
#include "checks/IsolatedCheck.h"
#include "checks/UridMap.h"
#include "lv2/PortTable.h"

// One step of the fuzz: what it does, in the words a finding reports, and the doing.
struct FuzzStep {
  std::string what;
  std::function<void()> run;
};

// What a run feeds the inputs: full-scale signals, or one sample that no effect can make fit output
// of, after which only an activate brings back the checks of the samples.
struct InputSignal {
  enum Kind { Noise, Silence, FullScaleDc, Nyquist, Denormals, NotFitAt } kind;
  uint32_t frame = 0;
  float value = 0.0f;
};

// One seed's run: a host that makes, connects, activates and runs instances of the plug-in in any
// order, with any block size, port value, buffer arrangement and time port sequence, and checks
// each run.
class Lv2FuzzSession {
 public:
  Lv2FuzzSession(const LV2_Descriptor& plugin, uint32_t seed);
  ~Lv2FuzzSession();
  Lv2FuzzSession(const Lv2FuzzSession&) = delete;
  Lv2FuzzSession& operator=(const Lv2FuzzSession&) = delete;

  // Throws CheckFailure naming the seed, the step and its operation.
  void run(IsolatedCheck& isolated);

 private:
  struct AudioPort {
    PortIndex index;
    bool output;
    // The buffer it is connected to (each port has one of its own, which others may share); none below 0.
    int32_t buffer;
  };
  struct ControlPort {
    PortIndex index;
    float value;
    bool connected;
  };
  struct TimePort {
    PortIndex index;
    bool connected;
    GuardedBuffer sequence;
  };

  FuzzStep next();
  FuzzStep instantiate();
  FuzzStep cleanUp();
  FuzzStep activate();
  FuzzStep deactivate();
  FuzzStep setControls();
  FuzzStep connectAudio();
  FuzzStep connectControl();
  FuzzStep connectTime();
  FuzzStep connectPastTable();
  FuzzStep runBlock();

  // The lifecycle calls, keeping the host's record of the instance.
  void makeInstance(double sampleRate, bool connectEverything);
  void destroyInstance();
  void chooseFeatures();
  std::string featuresText() const;
  void connectAll(LV2_Handle instance, std::vector<GuardedBuffer>& buffers);

  uint32_t blockSize();
  InputSignal inputSignal();
  float controlValue(PortIndex port);
  void prepareBuffers(uint32_t frames, const InputSignal& signal);
  void fill(float* samples, uint32_t frames, const InputSignal& signal);
  void runAndCheck(uint32_t frames, const InputSignal& signal, const std::vector<TimePortBytes>& sequences);
  void checkOutputs(uint32_t frames);
  void checkAgainstFresh(std::vector<GuardedBuffer> before, uint32_t frames);
  bool audioComplete() const;
  bool ownBuffer(const AudioPort& port) const;

  const LV2_Descriptor& plugin_;
  uint32_t seed_;
  Dice dice_;
  UridMap urids_;
  SequenceUrids sequenceUrids_;

  // What instances are made with: the URID map or not, and a block size announced or not.
  bool withMap_ = true;
  int32_t announcedBlock_ = 0;
  LV2_Options_Option options_[3];
  LV2_Feature mapFeature_;
  LV2_Feature optionsFeature_;
  LV2_Feature boundedFeature_;
  std::vector<const LV2_Feature*> features_;

  LV2_Handle instance_ = nullptr;
  double sampleRate_ = 0.0;
  // Input that was not finite or beyond full scale reached the instance since its last activate.
  bool poisoned_ = false;
  // Activated, and not run or deactivated since.
  bool freshlyActivated_ = false;

  std::vector<AudioPort> audio_;
  std::vector<GuardedBuffer> buffers_;
  std::vector<ControlPort> controls_;
  std::vector<TimePort> times_;
  // Where a port index past the table is connected: nothing is readable there.
  GuardedBuffer nowhere_;
};
