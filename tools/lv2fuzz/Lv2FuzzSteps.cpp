// The steps the fuzz draws from, each described before it runs so that a finding names it.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Lv2FuzzSession.h"
#include "checks/ValidationReport.h"
#include "lv2/PortValues.h"

namespace {

// Three instantiations in four draw from these rates. Refusing any of them by returning null fails
// the step, unlike the absurd rates below.
constexpr double usualRates[] = {8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 384000.0};
// Rates no host means; instantiate may refuse them by returning null, or run with them.
constexpr double absurdRates[] = {1.0, 1e-30, 5e-324, 0.0, -0.0, -44100.0, 1e300, DBL_MAX, FLT_MAX, 3.5e38,
                                  std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
// controlValue draws from these one time in six: NaNs of both signs, infinities, the float
// extremes, subnormals (FLT_TRUE_MIN and FLT_MIN / 2) and negative zero.
constexpr float absurdValues[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                  FLT_MAX, -FLT_MAX, 1e30f, -1e30f, FLT_TRUE_MIN, -FLT_TRUE_MIN, FLT_MIN / 2.0f,
                                  -0.0f, -1.0f, 1e6f};
// Samples that no effect turns into fit output.
constexpr float unfitSamples[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), FLT_MAX, -1e30f};
// This is the upper end of the long blocks that blockSize draws one time in ten, starting at 1025.
constexpr uint32_t largestBlock = 4096;
// connectPastTable hands these port indices to connect_port; they run from PortCount up to the
// largest uint32_t.
constexpr uint32_t portsPastTable[] = {PortCount, PortCount + 1, 1000, 0xFFFFFFFFu};

// %g keeps six significant digits, so 44100 reads 44100 and 1e300 reads 1e+300. 32 bytes hold any
// such rendering.
std::string text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// portTable is indexed without a check, so this takes only ports from the session's own lists.
// connectPastTable names its index by number instead.
std::string symbolOf(PortIndex port) { return portTable[port].symbol; }

}  // namespace

// With no instance, every step is an instantiation. Otherwise a roll of 0 to 99 picks by weight:
// running a block 46 (40, plus the 6 left at the end), setting controls 15, activate 10, audio and
// deactivate 8 each, control and time connections 4 each, cleanup and instantiate 2 each, a port
// past the table 1. A roll of 70, for example, lands on connectTime.
FuzzStep Lv2FuzzSession::next() {
  if (instance_ == nullptr) return instantiate();
  int32_t roll = dice_.below(100);
  if (roll < 40) return runBlock();
  if (roll < 55) return setControls();
  if (roll < 63) return connectAudio();
  if (roll < 67) return connectControl();
  if (roll < 71) return connectTime();
  if (roll < 72) return connectPastTable();
  if (roll < 82) return activate();
  if (roll < 90) return deactivate();
  if (roll < 92) return cleanUp();
  if (roll < 94) return instantiate();
  return runBlock();
}

FuzzStep Lv2FuzzSession::instantiate() {
  // Every draw happens here, before the step runs, so the description fixed now names exactly what
  // the lambda will do, features included.
  bool usual = dice_.chance(0.75);
  double rate = usual ? dice_.pick(usualRates) : dice_.pick(absurdRates);
  chooseFeatures();
  bool connectEverything = dice_.chance(0.7);
  std::string what = "instantiate at " + text(rate) + " Hz " + featuresText() +
                     (connectEverything ? ", every port connected" : ", nothing connected");
  return {what, [this, usual, rate, connectEverything] {
            // Only a refused usual rate is a finding; an absurd rate may come back null or may
            // produce an instance.
            makeInstance(rate, connectEverything);
            if (instance_ == nullptr && usual) throw CheckFailure("instantiate refused a usual sample rate");
          }};
}

FuzzStep Lv2FuzzSession::cleanUp() {
  // Half the time the host skips deactivate before cleanup. deactivate is optional in an LV2
  // descriptor, hence the null check.
  bool deactivateFirst = dice_.chance(0.5);
  return {deactivateFirst ? "deactivate and clean up" : "clean up", [this, deactivateFirst] {
            if (deactivateFirst && plugin_.deactivate != nullptr) plugin_.deactivate(instance_);
            destroyInstance();
          }};
}

FuzzStep Lv2FuzzSession::activate() {
  return {"activate", [this] {
            // The flags change even when the descriptor has no activate, so the runs that follow
            // treat the instance as freshly activated either way.
            if (plugin_.activate != nullptr) plugin_.activate(instance_);
            poisoned_ = false;
            freshlyActivated_ = true;
          }};
}

FuzzStep Lv2FuzzSession::deactivate() {
  return {"deactivate", [this] {
            if (plugin_.deactivate != nullptr) plugin_.deactivate(instance_);
            freshlyActivated_ = false;
          }};
}

// Mostly within the port's range, often at its ends, now and then what no host should send.
float Lv2FuzzSession::controlValue(PortIndex port) {
  TypedRange range = portRange(port);
  // Six cases are equally likely: the ends one time in three, a whole number within range, an
  // absurd value, one past an end, or any value within range. For a range of 0 to 100, case 4
  // gives -1 or 101.
  switch (dice_.below(6)) {
    case 0: return range.minimum;
    case 1: return range.maximum;
    case 2: return std::round(static_cast<float>(dice_.uniform(range.minimum, range.maximum)));
    case 3: return dice_.pick(absurdValues);
    case 4: return dice_.chance(0.5) ? range.minimum - 1.0f : range.maximum + 1.0f;
    default: return static_cast<float>(dice_.uniform(range.minimum, range.maximum));
  }
}

FuzzStep Lv2FuzzSession::setControls() {
  // Three times in ten, every control gets a new value in one step. The values are drawn now and
  // copied into the lambda, so the description lists exactly what will be stored.
  if (dice_.chance(0.3)) {
    std::vector<float> values;
    std::string what = "set";
    for (const ControlPort& port : controls_) {
      values.push_back(controlValue(port.index));
      what += " " + symbolOf(port.index) + "=" + text(values.back());
    }
    return {what, [this, values] {
              // Only the stored value changes. The plug-in sees it through the pointer that
              // connectControl handed over, and a disconnected port keeps it for its next
              // connection.
              for (size_t i = 0; i < controls_.size(); ++i) controls_[i].value = values[i];
            }};
  }
  auto port = static_cast<size_t>(dice_.below(static_cast<int32_t>(controls_.size())));
  float value = controlValue(controls_[port].index);
  return {"set " + symbolOf(controls_[port].index) + " to " + text(value), [this, port, value] { controls_[port].value = value; }};
}

// Any audio port onto nothing, its own buffer or another port's: in place, crossed, both outputs
// on one buffer.
FuzzStep Lv2FuzzSession::connectAudio() {
  auto count = static_cast<int32_t>(audio_.size());
  auto port = static_cast<size_t>(dice_.below(count));
  // The port is disconnected (-1) 15% of the time. Otherwise it gets its own buffer 40% of the
  // rest (34% overall), and in the remaining 51% any audio port's buffer, its own included, which
  // yields in-place and shared buffers.
  int32_t buffer = dice_.chance(0.15) ? -1 : dice_.chance(0.4) ? static_cast<int32_t>(port) : dice_.below(count);
  std::string what = buffer < 0 ? "disconnect " + symbolOf(audio_[port].index)
                                : "connect " + symbolOf(audio_[port].index) + " to the buffer of " +
                                      symbolOf(audio_[static_cast<size_t>(buffer)].index);
  return {what, [this, port, buffer] {
            // buffer records which entry of buffers_ the port points at, with -1 for none, so the
            // session's record matches the pointer that connect_port receives.
            audio_[port].buffer = buffer;
            plugin_.connect_port(instance_, audio_[port].index,
                                 buffer < 0 ? nullptr : buffers_[static_cast<size_t>(buffer)].samples());
          }};
}

FuzzStep Lv2FuzzSession::connectControl() {
  auto port = static_cast<size_t>(dice_.below(static_cast<int32_t>(controls_.size())));
  // Each draw toggles the port: a connected port is disconnected, a disconnected one connected.
  bool connected = !controls_[port].connected;
  return {(connected ? "connect " : "disconnect ") + symbolOf(controls_[port].index), [this, port, connected] {
            controls_[port].connected = connected;
            // The plug-in keeps a pointer into controls_, so the vector must not grow or be
            // rebuilt while any control stays connected.
            plugin_.connect_port(instance_, controls_[port].index, connected ? &controls_[port].value : nullptr);
          }};
}

FuzzStep Lv2FuzzSession::connectTime() {
  auto port = static_cast<size_t>(dice_.below(static_cast<int32_t>(times_.size())));
  bool connected = !times_[port].connected;
  return {(connected ? "connect " : "disconnect ") + symbolOf(times_[port].index), [this, port, connected] {
            times_[port].connected = connected;
            // As with controls, the plug-in holds sequence.data(), which must stay in place while
            // the port is connected.
            plugin_.connect_port(instance_, times_[port].index, connected ? times_[port].sequence.data() : nullptr);
          }};
}

FuzzStep Lv2FuzzSession::connectPastTable() {
  uint32_t port = dice_.pick(portsPastTable);
  return {"connect port " + std::to_string(port) + ", past the last", [this, port] {
            // nowhere_ gives the plug-in a real buffer, so only the index is out of place.
            plugin_.connect_port(instance_, port, nowhere_.data());
          }};
}

// Mostly within what the instance was told to expect; now and then empty, one frame, or longer
// than the block it announced.
uint32_t Lv2FuzzSession::blockSize() {
  auto announced = static_cast<uint32_t>(announcedBlock_);
  // There are ten cases. Blocks of 0 and of 1 frame come one time in ten each. Case 2 goes past
  // the announced block, up to twice it plus one (announced 512 gives 513 to 1025); with nothing
  // announced it falls to case 3's 2 to 64. Case 4 gives 1025 to largestBlock. Half the time the
  // block is 2 up to the announced size, or up to 1024.
  switch (dice_.below(10)) {
    case 0: return 0;
    case 1: return 1;
    case 2:
      if (announced > 0) return static_cast<uint32_t>(dice_.between(announced + 1, 2 * announced + 1));
      [[fallthrough]];
    case 3: return static_cast<uint32_t>(dice_.between(2, 64));
    case 4: return static_cast<uint32_t>(dice_.between(1025, largestBlock));
    default: return static_cast<uint32_t>(dice_.between(2, announced > 0 ? announced : 1024));
  }
}

InputSignal Lv2FuzzSession::inputSignal() {
  // Cases 0 to 4 come one time in twelve each, and noise comes the other seven. NotFitAt places
  // one unfitSamples value at a frame drawn below 64, whatever the block length.
  switch (dice_.below(12)) {
    case 0: return {InputSignal::Silence};
    case 1: return {InputSignal::FullScaleDc};
    case 2: return {InputSignal::Nyquist};
    case 3: return {InputSignal::Denormals};
    case 4: return {InputSignal::NotFitAt, static_cast<uint32_t>(dice_.below(64)), dice_.pick(unfitSamples)};
    default: return {InputSignal::Noise};
  }
}

FuzzStep Lv2FuzzSession::runBlock() {
  uint32_t frames = blockSize();
  InputSignal signal = inputSignal();
  // kind indexes this table directly, so the entries must stay in the order of InputSignal's
  // kinds. The NotFitAt entry reads noise, and the next line adds the unfit sample.
  const char* signalNames[] = {"noise", "silence", "full-scale DC", "full scale at Nyquist", "denormals", "noise"};
  std::string what = "run " + std::to_string(frames) + " frames of " + signalNames[signal.kind];
  if (signal.kind == InputSignal::NotFitAt) what += " with " + text(signal.value) + " at frame " + std::to_string(signal.frame);
  std::vector<TimePortBytes> sequences;
  // A sequence is drawn for every time port, connected or not, so sequences lines up with times_
  // by index. Only connected ports appear in the description.
  for (const TimePort& port : times_) {
    sequences.push_back(hostileSequence(dice_, sequenceUrids_, frames));
    if (port.connected) what += ", " + symbolOf(port.index) + " " + sequences.back().summary;
  }
  // frames, signal and sequences are captured by copy, so the step runs exactly what it describes.
  return {what, [this, frames, signal, sequences] { runAndCheck(frames, signal, sequences); }};
}
