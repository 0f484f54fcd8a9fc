// Writes the bundle's description (manifest.ttl, the plug-in's ports, the factory presets) from the
// core's tables and the port table, so the files a host reads can never disagree with the binary.
// usage: dravenhol_lv2_generate BUNDLE_FOLDER BINARY_FILE_NAME UI_BINARY_FILE_NAME
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/FactoryPrograms.h"
#include "core/NoteTable.h"
#include "core/Identity.h"
#include "core/Version.h"
#include "lv2/Lv2Version.h"
#include "lv2/PortTable.h"
#include "lv2/PortValues.h"

namespace {

constexpr const char* pluginFile = "dravenhol.ttl";
constexpr const char* presetsFile = "presets.ttl";

// LV2 versions a plug-in by its minor and micro version; a new major version is an incompatible
// plug-in, which LV2 hosts must meet under another URI.
static_assert(versionMajor == 1, "a new major version needs a new plug-in URI (urn:quennbrik:dravenhol2)");

const char* const prefixes =
    "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
    "@prefix pg: <http://lv2plug.in/ns/ext/port-groups#> .\n"
    "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
    "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
    "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
    "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
    "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// The shortest decimal that reads back as the same float, always with a '.', so Turtle types it
// as a decimal and every host reads a float.
std::string number(float value) {
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) throw std::runtime_error("a port value has no decimal text");
  std::string result(text, end);
  if (result.find('.') == std::string::npos) result += ".0";
  return result;
}

// A toggled or enumerated port holds whole numbers only; LV2 asks its default and range to be
// written as integers too, which hosts then show without a fraction.
bool holdsIntegers(const PortInfo& port) {
  return port.control == ControlKind::Toggle || port.control == ControlKind::Note;
}

std::string integer(float value) {
  if (value != std::trunc(value)) throw std::runtime_error("an integer port's value has a fraction");
  return std::to_string(static_cast<long>(value));
}

std::string portNumber(const PortInfo& port, float value) { return holdsIntegers(port) ? integer(value) : number(value); }

std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

std::string groupUri(const StereoGroup& group) { return std::string("<") + pluginUri + ":" + group.symbol + ">"; }

// The group and the channel within it of an audio port; empty for ports in no group.
std::string groupProperties(PortIndex port) {
  for (const StereoGroup& group : stereoGroups) {
    const char* channel = port == group.left ? "pg:left" : port == group.right ? "pg:right" : nullptr;
    if (channel != nullptr) return "\t\tpg:group " + groupUri(group) + " ;\n\t\tlv2:designation " + channel + " ;\n";
  }
  return "";
}

std::string groupDescription(const StereoGroup& group) {
  std::string text = groupUri(group) + "\n\ta pg:StereoGroup, " + (group.input ? "pg:InputGroup" : "pg:OutputGroup") + " ;\n";
  text += "\tlv2:symbol " + quoted(group.symbol) + " ;\n";
  return text + "\tlv2:name " + quoted(group.name) + " .\n\n";
}

// The release of the plug-in and of its UI, which are released together.
std::string versionProperties() {
  return "\tlv2:minorVersion " + std::to_string(lv2MinorVersion) + " ;\n\tlv2:microVersion " + std::to_string(lv2MicroVersion) + " ;\n";
}

std::string presetUri(int32_t program) { return std::string(pluginUri) + ":preset:" + std::to_string(program + 1); }

const char* portClasses(PortKind kind) {
  switch (kind) {
    case PortKind::AudioInput: return "lv2:InputPort, lv2:AudioPort";
    case PortKind::AudioOutput: return "lv2:OutputPort, lv2:AudioPort";
    case PortKind::TimeInput: return "lv2:InputPort, atom:AtomPort";
    default: return "lv2:InputPort, lv2:ControlPort";
  }
}

// What a typed control's kind adds to its port's description: properties, unit and scale points.
std::string controlProperties(ControlKind kind) {
  switch (kind) {
    case ControlKind::Percent: return "\t\tunits:unit units:pc ;\n";
    case ControlKind::Toggle: return "\t\tlv2:portProperty lv2:toggled, lv2:integer ;\n";
    // The range spans three decades, which a logarithmic control shows evenly.
    case ControlKind::Rate: return "\t\tunits:unit units:hz ;\n\t\tlv2:portProperty pprops:logarithmic ;\n";
    case ControlKind::Note: {
      std::string text = "\t\tlv2:portProperty lv2:integer, lv2:enumeration ;\n";
      for (int32_t note = 0; note < noteCount; ++note) {
        text += "\t\tlv2:scalePoint [ rdfs:label " + quoted(noteTable[note].name) + " ; rdf:value " +
                integer(static_cast<float>(note)) + " ] ;\n";
      }
      return text;
    }
  }
  return "";
}

// What the port's kind adds to its description.
std::string kindProperties(const PortInfo& port) {
  switch (port.kind) {
    case PortKind::Control: return controlProperties(port.control);
    case PortKind::TimeInput:
      return "\t\tatom:bufferType atom:Sequence ;\n\t\tatom:supports time:Position ;\n"
             "\t\tlv2:portProperty lv2:connectionOptional ;\n";
    case PortKind::Enable: return "\t\tlv2:portProperty lv2:toggled, lv2:integer ;\n\t\tlv2:designation lv2:enabled ;\n";
    default: return "";
  }
}

std::string portDescription(uint32_t index) {
  const PortInfo& port = portTable[index];
  std::string text = std::string("\t[\n\t\ta ") + portClasses(port.kind) + " ;\n";
  text += "\t\tlv2:index " + std::to_string(index) + " ;\n";
  text += "\t\tlv2:symbol " + quoted(port.symbol) + " ;\n";
  text += "\t\tlv2:name " + quoted(port.name) + " ;\n";
  text += "\t\trdfs:comment " + quoted(port.comment) + " ;\n";
  text += groupProperties(static_cast<PortIndex>(index));
  text += kindProperties(port);
  if (isControl(port.kind)) {
    TypedRange range = portRange(static_cast<PortIndex>(index));
    text += "\t\tlv2:default " + portNumber(port, defaultPortValue(static_cast<PortIndex>(index))) + " ;\n";
    text += "\t\tlv2:minimum " + portNumber(port, range.minimum) + " ;\n";
    text += "\t\tlv2:maximum " + portNumber(port, range.maximum) + " ;\n";
  }
  return text + "\t]";
}

std::string pluginDescription() {
  std::string text = prefixes;
  for (const StereoGroup& group : stereoGroups) text += groupDescription(group);
  text += "<" + std::string(pluginUri) + ">\n";
  // Hosts' browsers file a plug-in under its class. The sound is a swept filter's, a wah's at its
  // plainest, and the comb after it is a filter too, so the class is LV2's filter, not one of its
  // modulators (chorus, flanger, phaser), whose sound comes from a swept delay or all-pass chain.
  text += "\ta lv2:Plugin, lv2:FilterPlugin, doap:Project ;\n";
  text += "\tdoap:name " + quoted(productName) + " ;\n";
  text += "\trdfs:comment " + quoted(pluginComment) + " ;\n";
  text += versionProperties();
  text += "\tdoap:maintainer [ foaf:name " + quoted(vendorName) + " ] ;\n";
  for (const StereoGroup& group : stereoGroups) text += std::string("\t") + (group.input ? "pg:mainInput " : "pg:mainOutput ") + groupUri(group) + " ;\n";
  text += "\tlv2:optionalFeature lv2:hardRTCapable, urid:map ;\n";
  text += "\tlv2:port\n";
  for (uint32_t port = 0; port < PortCount; ++port) text += portDescription(port) + (port + 1 < PortCount ? " ,\n" : " .\n");
  return text;
}

// A preset's value must give the program's own value back in the core, or the preset would not
// sound as the program does.
void checkExact(uint32_t port, float portValue, const FactoryProgram& program) {
  const PortInfo& info = portTable[port];
  float wanted = program.values[info.param];
  bool exact = info.control == ControlKind::Note ? noteOfTyped(portValue) == noteIndexForSpeed(wanted)
                                                 : coreValueOfTyped(info.control, portValue) == wanted;
  if (!exact) throw std::runtime_error(std::string("no value of port ") + info.symbol + " gives program \"" + program.name + "\"'s value");
}

// A preset sets what a program holds, never whether the plug-in is enabled.
std::string presetDescription(int32_t index) {
  const FactoryProgram& program = factoryPrograms[index];
  std::string text = "<" + presetUri(index) + ">\n\ta pset:Preset ;\n";
  text += "\tlv2:appliesTo <" + std::string(pluginUri) + "> ;\n";
  text += "\trdfs:label " + quoted(program.name) + " ;\n";
  text += "\tlv2:port\n";
  bool first = true;
  for (uint32_t port = 0; port < PortCount; ++port) {
    if (!setsParameter(portTable[port])) continue;
    float value = portValueOfProgram(static_cast<PortIndex>(port), program.values);
    checkExact(port, value, program);
    text += std::string(first ? "" : " ,\n") + "\t\t[ lv2:symbol " + quoted(portTable[port].symbol) + " ; pset:value " + number(value) + " ]";
    first = false;
  }
  return text + " .\n\n";
}

std::string presetsDescription() {
  std::string text = prefixes;
  for (int32_t program = 0; program < factoryProgramCount; ++program) text += presetDescription(program);
  return text;
}

// The panel: an X11 window inside the host's (or a top-level one through the show interface),
// kept up to date from the host's idle calls, at the scale the host's ui:scaleFactor asks for.
std::string uiDescription(const std::string& uiBinary) {
  std::string text = "<" + std::string(uiUri) + ">\n\ta ui:X11UI ;\n";
  text += versionProperties();
  text += "\tui:binary <" + uiBinary + "> ;\n";
  text += "\tlv2:requiredFeature ui:idleInterface ;\n";
  text += "\tlv2:optionalFeature ui:parent, ui:resize, ui:touch, ui:noUserResize, opts:options, urid:map ;\n";
  text += "\topts:supportedOption ui:scaleFactor ;\n";
  text += "\tlv2:extensionData ui:idleInterface, ui:showInterface, opts:interface .\n\n";
  return text;
}

std::string manifest(const std::string& binary, const std::string& uiBinary) {
  std::string text = prefixes;
  text += "<" + std::string(pluginUri) + ">\n\ta lv2:Plugin ;\n";
  text += "\tlv2:binary <" + binary + "> ;\n";
  text += "\tui:ui <" + std::string(uiUri) + "> ;\n";
  text += "\trdfs:seeAlso <" + std::string(pluginFile) + "> .\n\n";
  text += uiDescription(uiBinary);
  for (int32_t program = 0; program < factoryProgramCount; ++program) {
    text += "<" + presetUri(program) + ">\n\ta pset:Preset ;\n";
    text += "\tlv2:appliesTo <" + std::string(pluginUri) + "> ;\n";
    text += "\trdfs:seeAlso <" + std::string(presetsFile) + "> .\n\n";
  }
  return text;
}

void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << contents;
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: dravenhol_lv2_generate BUNDLE_FOLDER BINARY_FILE_NAME UI_BINARY_FILE_NAME\n", stderr);
    return 2;
  }
  try {
    std::string folder = argv[1];
    writeFile(folder + "/manifest.ttl", manifest(argv[2], argv[3]));
    writeFile(folder + "/" + pluginFile, pluginDescription());
    writeFile(folder + "/" + presetsFile, presetsDescription());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dravenhol_lv2_generate: %s\n", error.what());
    return 1;
  }
  return 0;
}
