#pragma once
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "checks/UridMap.h"
#include "core/TransportFollower.h"
#include "support/Renders.h"

// The built bundle loaded through lilv, as an LV2 host loads it.
class PluginWorld {
 public:
  PluginWorld();
  ~PluginWorld();
  PluginWorld(const PluginWorld&) = delete;
  PluginWorld& operator=(const PluginWorld&) = delete;

  const LilvPlugin* plugin() const { return plugin_; }
  UridMap& urids() { return urids_; }
  // Looked up among the symbols read once from the bundle, so a running host allocates nothing.
  uint32_t portIndex(const char* symbol) const;
  // The file of the plug-in's UI of this class, as the bundle names it; empty when it names none.
  std::string uiBinary(const char* uiClassUri) const;
  // What the bundle says of a resource (the plug-in, its UI) or of a port, by property, as lilv
  // reads it; empty when it says nothing.
  std::string value(const char* subjectUri, const char* propertyUri) const;
  std::string portValue(uint32_t index, const char* propertyUri) const;
  bool portHasProperty(uint32_t index, const char* propertyUri) const;
  // The class a host's browser files the plug-in under.
  std::string pluginClass() const;

 private:
  LilvWorld* world_;
  const LilvPlugin* plugin_ = nullptr;
  UridMap urids_;
  std::vector<std::string> portSymbols_;
};

// How a message's numbers are written: hosts use all four types.
enum class NumberType { Float, Double, Int, Long };

// The fields of one time:Position message, each sent or not, as the plug-in reads them, and the type
// the host writes its numbers in.
struct PositionFields : PositionMessage {
  NumberType type = NumberType::Double;
};

// The time port's buffer for one block: time:Position objects at chosen frames.
class TimeSequence {
 public:
  explicit TimeSequence(UridMap& urids);
  void clear();
  void add(uint32_t frame, const PositionFields& fields);
  const LV2_Atom_Sequence* sequence() const { return reinterpret_cast<const LV2_Atom_Sequence*>(buffer_.data()); }

 private:
  void number(const char* key, const std::optional<double>& value, NumberType type);

  UridMap& urids_;
  LV2_Atom_Forge forge_;
  LV2_Atom_Forge_Frame frame_;
  std::vector<uint64_t> buffer_;
};

// One instance with its control values kept here, as a host keeps them.
class PluginInstance {
 public:
  PluginInstance(PluginWorld& world, double sampleRate, bool withUridMap = true);
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  void set(const char* symbol, float value);
  // Every control port from one of the core's programs, as its preset sets them (all but `enabled`).
  void setProgram(int32_t program);
  void connectAudio(const float* inLeft, const float* inRight, float* outLeft, float* outRight);
  // Null leaves the time port unconnected.
  void connectTime(const LV2_Atom_Sequence* sequence);
  void run(uint32_t frames) { lilv_instance_run(instance_, frames); }
  // Deactivated and activated again, as a host does when it stops and resumes processing.
  void reactivate() {
    lilv_instance_deactivate(instance_);
    lilv_instance_activate(instance_);
  }
  bool valid() const { return instance_ != nullptr; }

 private:
  PluginWorld& world_;
  LilvInstance* instance_;
  std::vector<float> controls_;
};

// The messages of the block starting at `frame`, written into the sequence.
using MessagePlan = std::function<void(int64_t frame, TimeSequence& sequence)>;

// The whole sound through one instance in blocks of `block` frames, with the plan's messages
// (none without a plan) on a connected time port.
StereoSound renderThrough(PluginInstance& instance, const StereoSound& input, uint32_t block,
                          const MessagePlan& plan, UridMap& urids);
