/*
 * Defines each port's symbol, name, comment, kind and carried control, in PortIndex order, which
 * is also the port's LV2 index. Audio, time and enabled ports carry Toggle, with ParamCount
 * standing for no parameter. Control ports take their name, comment, kind and parameter from the
 * core's typed control.
 */
#include "lv2/PortTable.h"

const PortInfo portTable[PortCount] = {
    {"in_l", "In Left", "Left input.", PortKind::AudioInput, ControlKind::Toggle, ParamCount},
    {"in_r", "In Right", "Right input.", PortKind::AudioInput, ControlKind::Toggle, ParamCount},
    {"out_l", "Out Left", "Left output.", PortKind::AudioOutput, ControlKind::Toggle, ParamCount},
    {"out_r", "Out Right", "Right output.", PortKind::AudioOutput, ControlKind::Toggle, ParamCount},
    controlPort("feedback", ControlFeedback),
    controlPort("sharpness", ControlSharpness),
    controlPort("tone", ControlTone),
    controlPort("output", ControlOutputLevel),
    controlPort("mix", ControlMixLevel),
    controlPort("sync", ControlSync),
    controlPort("lfo", ControlEnableSpeed),
    controlPort("stereo", ControlMonoStereo),
    controlPort("rate", ControlRate),
    controlPort("note", ControlNote),
    {"time", "Time", "The host's tempo and position, for Sync.", PortKind::TimeInput, ControlKind::Toggle, ParamCount},
    {"enabled", "Enabled", "Off passes the input through unchanged, after a short crossfade.", PortKind::Enable,
     ControlKind::Toggle, ParamCount},
};
