/*
 * Hosts the plug-in through lilv for the tests. PluginWorld loads LV2's core bundle and the
 * plug-in's bundle, finds the plug-in by its URI and answers questions about its description.
 * TimeSequence forges time:Position objects into an atom sequence held in a fixed buffer of words.
 * PluginInstance instantiates the plug-in, gives each control port its own float, and connects
 * audio and time buffers on request. renderThrough ties these together: for each block it refills
 * the sequence through the plan, connects audio at the block's offset and runs; each instance
 * keeps a reference to its world, so the world must outlive it.
 */
#include "PluginHost.h"

#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/FactoryPrograms.h"
#include "lv2/PortTable.h"
#include "lv2/PortValues.h"

namespace {

// The size of each TimeSequence's buffer in 64-bit words, 4096 words or 32768 bytes, which all the
// messages of one block share.
constexpr size_t sequenceWords = 4096;

}  // namespace

PluginWorld::PluginWorld() : world_(lilv_world_new()) {
  // LV2's core bundle, from the build's own LV2 headers, names the plug-in classes; without it lilv
  // knows every plug-in only as an lv2:Plugin.
  for (const char* folder : {DRAVENHOL_LV2_CORE_BUNDLE "/", DRAVENHOL_LV2_BUNDLE "/"}) {
    LilvNode* bundle = lilv_new_file_uri(world_, nullptr, folder);
    lilv_world_load_bundle(world_, bundle);
    lilv_node_free(bundle);
  }
  // Specifications and classes are loaded after both bundles, so that the plug-in's class resolves
  // to the one named in the core bundle, the class that pluginClass reports.
  lilv_world_load_specifications(world_);
  lilv_world_load_plugin_classes(world_);
  LilvNode* uri = lilv_new_uri(world_, pluginUri);
  plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
  lilv_node_free(uri);
  // Throwing here means every later method can use plugin_ without checking it for null.
  if (plugin_ == nullptr) throw std::runtime_error("the bundle has no plug-in " + std::string(pluginUri));
  // Symbols are kept in lilv's port order, so that portIndex turns a symbol into the index lilv
  // connects by.
  for (uint32_t index = 0; index < lilv_plugin_get_num_ports(plugin_); ++index) {
    const LilvNode* symbol = lilv_port_get_symbol(plugin_, lilv_plugin_get_port_by_index(plugin_, index));
    portSymbols_.emplace_back(lilv_node_as_string(symbol));
  }
}

PluginWorld::~PluginWorld() { lilv_world_free(world_); }

// Gives the file path of the binary of a UI of the given class; if several UIs match, the last one
// wins; if none matches, the path is empty.
std::string PluginWorld::uiBinary(const char* uiClassUri) const {
  std::string path;
  LilvUIs* uis = lilv_plugin_get_uis(plugin_);
  LilvNode* uiClass = lilv_new_uri(world_, uiClassUri);
  LILV_FOREACH(uis, i, uis) {
    const LilvUI* ui = lilv_uis_get(uis, i);
    if (!lilv_ui_is_a(ui, uiClass)) continue;
    if (char* file = lilv_file_uri_parse(lilv_node_as_uri(lilv_ui_get_binary_uri(ui)), nullptr)) {
      path = file;
      lilv_free(file);
    }
  }
  lilv_node_free(uiClass);
  lilv_uis_free(uis);
  return path;
}

namespace {

// Takes the node and frees it. A null node gives the empty string, so value returns "" for a
// property the world does not state.
std::string textOf(LilvNode* node) {
  std::string text = node != nullptr ? lilv_node_as_string(node) : "";
  lilv_node_free(node);
  return text;
}

}  // namespace

std::string PluginWorld::value(const char* subjectUri, const char* propertyUri) const {
  LilvNode* subject = lilv_new_uri(world_, subjectUri);
  LilvNode* property = lilv_new_uri(world_, propertyUri);
  std::string text = textOf(lilv_world_get(world_, subject, property, nullptr));
  lilv_node_free(property);
  lilv_node_free(subject);
  return text;
}

bool PluginWorld::portHasProperty(uint32_t index, const char* propertyUri) const {
  LilvNode* property = lilv_new_uri(world_, propertyUri);
  bool has = lilv_port_has_property(plugin_, lilv_plugin_get_port_by_index(plugin_, index), property);
  lilv_node_free(property);
  return has;
}

std::string PluginWorld::pluginClass() const {
  return lilv_node_as_uri(lilv_plugin_class_get_uri(lilv_plugin_get_class(plugin_)));
}

// Only the first value is read; a port without one gives the empty string.
std::string PluginWorld::portValue(uint32_t index, const char* propertyUri) const {
  LilvNode* property = lilv_new_uri(world_, propertyUri);
  LilvNodes* values = lilv_port_get_value(plugin_, lilv_plugin_get_port_by_index(plugin_, index), property);
  std::string text = values != nullptr ? lilv_node_as_string(lilv_nodes_get_first(values)) : "";
  lilv_nodes_free(values);
  lilv_node_free(property);
  return text;
}

// A linear search; an unknown symbol throws, so a misspelt symbol in set or a connect call fails
// at once.
uint32_t PluginWorld::portIndex(const char* symbol) const {
  for (uint32_t index = 0; index < portSymbols_.size(); ++index) {
    if (portSymbols_[index] == symbol) return index;
  }
  throw std::runtime_error(std::string("no port ") + symbol);
}

TimeSequence::TimeSequence(UridMap& urids) : urids_(urids), buffer_(sequenceWords) {
  lv2_atom_forge_init(&forge_, urids.map());
  clear();
}

// Rewinds the forge to the buffer's start and opens a fresh sequence head with unit 0.
// renderThrough calls this before each block, since it reuses one buffer.
void TimeSequence::clear() {
  lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<uint8_t*>(buffer_.data()), buffer_.size() * sizeof(uint64_t));
  lv2_atom_forge_sequence_head(&forge_, &frame_, 0);
}

// An absent field writes neither key nor value, so the message leaves it out. Int and Long
// truncate, so 10.5 becomes 10.
void TimeSequence::number(const char* key, const std::optional<double>& value, NumberType type) {
  if (!value) return;
  lv2_atom_forge_key(&forge_, urids_(key));
  switch (type) {
    case NumberType::Float: lv2_atom_forge_float(&forge_, static_cast<float>(*value)); break;
    case NumberType::Double: lv2_atom_forge_double(&forge_, *value); break;
    case NumberType::Int: lv2_atom_forge_int(&forge_, static_cast<int32_t>(*value)); break;
    case NumberType::Long: lv2_atom_forge_long(&forge_, static_cast<int64_t>(*value)); break;
  }
}

// The sequence's frame stays open, so later messages go on extending it.
void TimeSequence::add(uint32_t frame, const PositionFields& fields) {
  // Each event is a frame stamp followed by one Position object, which is closed by the pop at the
  // end.
  lv2_atom_forge_frame_time(&forge_, frame);
  LV2_Atom_Forge_Frame object;
  lv2_atom_forge_object(&forge_, &object, 0, urids_(LV2_TIME__Position));
  number(LV2_TIME__beatsPerMinute, fields.beatsPerMinute, fields.type);
  number(LV2_TIME__beatUnit, fields.beatUnit, fields.type);
  number(LV2_TIME__beat, fields.beat, fields.type);
  number(LV2_TIME__bar, fields.bar, fields.type);
  number(LV2_TIME__barBeat, fields.barBeat, fields.type);
  number(LV2_TIME__beatsPerBar, fields.beatsPerBar, fields.type);
  number(LV2_TIME__speed, fields.speed, fields.type);
  lv2_atom_forge_pop(&forge_, &object);
}

// controls_ has one float for each of the plug-in's ports, indexed by lilv's index. It is never
// resized, so the pointers handed to the plug-in stay valid. Without the URID map the feature list
// is empty. A failed instantiation leaves instance_ null, and the destructor then does nothing.
PluginInstance::PluginInstance(PluginWorld& world, double sampleRate, bool withUridMap)
    : world_(world), controls_(lilv_plugin_get_num_ports(world.plugin()), 0.0f) {
  LV2_Feature mapFeature{LV2_URID__map, world.urids().map()};
  const LV2_Feature* features[] = {withUridMap ? &mapFeature : nullptr, nullptr};
  instance_ = lilv_plugin_instantiate(world.plugin(), sampleRate, features);
  if (instance_ == nullptr) return;
  for (uint32_t port = 0; port < PortCount; ++port) {
    if (isControl(portTable[port].kind)) {
      uint32_t index = world.portIndex(portTable[port].symbol);
      controls_[index] = defaultPortValue(static_cast<PortIndex>(port));
      lilv_instance_connect_port(instance_, index, &controls_[index]);
    }
  }
  // The time port starts connected to null until a test connects a sequence.
  connectTime(nullptr);
  lilv_instance_activate(instance_);
}

PluginInstance::~PluginInstance() {
  if (instance_ == nullptr) return;
  lilv_instance_deactivate(instance_);
  lilv_instance_free(instance_);
}

// The plug-in reads this float through its connected pointer, so the new value takes effect at the
// next run.
void PluginInstance::set(const char* symbol, float value) { controls_[world_.portIndex(symbol)] = value; }

// Only ports for which setsParameter holds take the program's values; program is not
// range-checked.
void PluginInstance::setProgram(int32_t program) {
  for (uint32_t port = 0; port < PortCount; ++port) {
    if (setsParameter(portTable[port])) {
      set(portTable[port].symbol, portValueOfProgram(static_cast<PortIndex>(port), factoryPrograms[program].values));
    }
  }
}

// Inputs and outputs may point at the same buffers, as renderSharing connects them.
void PluginInstance::connectAudio(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
  lilv_instance_connect_port(instance_, world_.portIndex("in_l"), const_cast<float*>(inLeft));
  lilv_instance_connect_port(instance_, world_.portIndex("in_r"), const_cast<float*>(inRight));
  lilv_instance_connect_port(instance_, world_.portIndex("out_l"), outLeft);
  lilv_instance_connect_port(instance_, world_.portIndex("out_r"), outRight);
}

void PluginInstance::connectTime(const LV2_Atom_Sequence* sequence) {
  lilv_instance_connect_port(instance_, world_.portIndex("time"), const_cast<LV2_Atom_Sequence*>(sequence));
}

// The last block may be short: 30720 frames in blocks of 300 gives 102 full blocks and one of 120.
// Without a plan, the time port is connected to null rather than to an empty sequence. The plan
// receives each block's first frame, and the offsets it adds are relative to that block.
StereoSound renderThrough(PluginInstance& instance, const StereoSound& input, uint32_t block, const MessagePlan& plan,
                          UridMap& urids) {
  int64_t frames = static_cast<int64_t>(input.left.size());
  StereoSound output{std::vector<float>(input.left.size()), std::vector<float>(input.right.size())};
  TimeSequence sequence(urids);
  instance.connectTime(plan ? sequence.sequence() : nullptr);
  for (int64_t done = 0; done < frames; done += block) {
    uint32_t count = static_cast<uint32_t>(std::min<int64_t>(block, frames - done));
    sequence.clear();
    if (plan) plan(done, sequence);
    instance.connectAudio(&input.left[done], &input.right[done], &output.left[done], &output.right[done]);
    instance.run(count);
  }
  return output;
}
