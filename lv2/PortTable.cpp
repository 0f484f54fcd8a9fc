#include "lv2/PortTable.h"

const PortInfo portTable[PortCount] = {
    {"in_l", "In Left", PortKind::AudioInput, ParamCount},
    {"in_r", "In Right", PortKind::AudioInput, ParamCount},
    {"out_l", "Out Left", PortKind::AudioOutput, ParamCount},
    {"out_r", "Out Right", PortKind::AudioOutput, ParamCount},
    {"feedback", "Feedback", PortKind::Percent, ParamFeedback},
    {"sharpness", "Sharpness", PortKind::Percent, ParamSharpness},
    {"tone", "Tone", PortKind::Percent, ParamTone},
    {"output", "Output Level", PortKind::Percent, ParamOutputLevel},
    {"mix", "Mix Level", PortKind::Percent, ParamMixLevel},
    {"sync", "Sync", PortKind::Toggle, ParamSync},
    {"lfo", "LFO", PortKind::Toggle, ParamEnableSpeed},
    {"stereo", "Stereo", PortKind::Toggle, ParamMonoStereo},
    {"rate", "Rate", PortKind::Rate, ParamSpeed},
    {"note", "Note", PortKind::Note, ParamSpeed},
    {"time", "Time", PortKind::TimeInput, ParamCount},
};
