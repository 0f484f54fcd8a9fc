-- A headless Ardour session around the plug-in: a stereo track playing the test input into the
-- plug-in with a preset, its bypass automated on at one frame, exported as 32-bit float WAV. What
-- Ardour sees of the plug-in is printed as "control|...", "preset|...", "maker|..." lines.
-- Environment: DRAVENHOL_SESSION (a folder to create), DRAVENHOL_INPUT (a 32-bit float stereo WAV),
-- DRAVENHOL_EXPORT (the folder to export into), DRAVENHOL_PRESET (a preset's label),
-- DRAVENHOL_ENABLE_AT (the frame the bypass automation switches the plug-in on), DRAVENHOL_URI.

-- Each line reaches the test even when Ardour ends abnormally afterwards.
io.stdout:setvbuf("line")

local function setting(name)
  local value = os.getenv(name)
  return assert(value, name .. " is not set") and value
end

-- The input's samples, interleaved, and its frame count.
local function readFloatWav(path)
  local file = assert(io.open(path, "rb"))
  local data = file:read("a")
  file:close()
  local at = assert(data:find("data", 13, true), "no data chunk in " .. path)
  local count = string.unpack("<I4", data, at + 4) // 4
  local samples = {}
  for k = 1, count do samples[k] = string.unpack("<f", data, at + 8 + 4 * (k - 1)) end
  return samples, count // 2
end

AudioEngine:set_backend("None (Dummy)", "", "")
local session = assert(create_session(setting("DRAVENHOL_SESSION"), "dravenhol", 44100))
print("block|" .. session:get_block_size())
local track = session:new_audio_track(2, 2, nil, 1, "Test", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()

local source = ARDOUR.LuaAPI.new_luaproc(session, "Dravenhol Test Input")
assert(not source:isnil(), "no test input processor")
track:add_processor_by_index(source, 0, nil, true)
source:activate()
local samples, frames = readFloatWav(setting("DRAVENHOL_INPUT"))
local memory = source:to_insert():plugin(0):to_luaproc():shmem()
memory:to_float(1):set_table(samples, 2 * frames)
memory:to_int(0):array()[1] = frames

local processor = ARDOUR.LuaAPI.new_plugin(session, setting("DRAVENHOL_URI"), ARDOUR.PluginType.LV2, "")
assert(not processor:isnil(), "Ardour cannot load the plug-in")
track:add_processor_by_index(processor, 1, nil, true)
local plugin = processor:to_insert():plugin(0)
print("maker|" .. plugin:maker())

local enabledParameter = nil
for port = 0, plugin:parameter_count() - 1 do
  if plugin:parameter_is_control(port) and plugin:parameter_is_input(port) then
    local _, descriptor = plugin:get_parameter_descriptor(port, ARDOUR.ParameterDescriptor())
    local d = descriptor[2]
    print(string.format("control|%d|%s|%.9g|%.9g|%.9g|%s|%s|%s", port, plugin:parameter_label(port), d.lower,
                        d.upper, d.normal, tostring(d.toggled), tostring(d.logarithmic), tostring(d.enumeration)))
    if plugin:parameter_label(port) == "Enabled" then enabledParameter = port end
  end
end
for preset in plugin:get_info():get_presets(false):iter() do print("preset|" .. preset.label .. "|" .. preset.uri) end

local preset = plugin:preset_by_label(setting("DRAVENHOL_PRESET"))
assert(preset and preset.valid and plugin:load_preset(preset), "cannot load the preset")

-- Bypassed up to the frame, so the plug-in starts there from silence whatever the engine ran
-- through it before the export; Ardour applies an automated value from the next cycle on.
local bypass = processor:to_insert():to_automatable():automation_control(
  Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, assert(enabledParameter)), false)
local events = bypass:alist()
local enableAt = tonumber(setting("DRAVENHOL_ENABLE_AT"))
events:add(Temporal.timepos_t(0), 0, false, false)
events:add(Temporal.timepos_t(enableAt - 1), 0, false, false)
events:add(Temporal.timepos_t(enableAt), 1, false, false)
bypass:set_automation_state(ARDOUR.AutoState.Play)

-- Plays only the input; nothing before the range reaches the export.
ARDOUR.config():set_export_preroll(0)
local export = session:simple_export()
export:set_name("export")
export:set_folder(setting("DRAVENHOL_EXPORT"))
export:set_range(0, frames)
-- Float32.preset, by its id.
assert(export:set_preset("0c9e4b7a-2d61-4f88-b3a0-5e7c1d9f6b22"), "no export preset")
assert(export:run_export(), "the export failed")
print("exported|" .. frames)
close_session()
print("closed|")
quit()
