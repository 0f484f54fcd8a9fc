/*
 * The nine factory programs, each a name and one value per parameter in Param order, all within
 * 0..1; the EffectState constructor copies every entry, and entry 0 also gives defaultValue.
 */
#include "core/FactoryPrograms.h"

const FactoryProgram factoryPrograms[factoryProgramCount] = {
    {"Default", {0.8f, 0.5f, 0.75f, 1, 0.3f, 1, 1, 1, 1}},
    {"Running LFO", {0.8f, 0.5f, 0.75f, 1, 0.3f, 1, 1, 1, 1}},
    {"A Bit Metal, No LFO", {0.8f, 0.5f, 0.5f, 1, 0, 1, 1, 0, 1}},
    {"Strong Metal And LFO", {1, 1, 0.25f, 1, 0.3f, 1, 1, 1, 1}},
    {"Light Vibrato", {0.25f, 0.34f, 0.24f, 1, 0.11f, 1, 1, 1, 1}},
    {"Fast And Hard", {0.79f, 0.85f, 0.83f, 1, 0.3f, 1, 1, 1, 1}},
    {"Ringmodulation", {1, 0.19f, 0.5f, 0, 1, 1, 1, 1, 1}},
    {"Wahwah Effect", {0.71f, 0.87f, 0.36f, 1, 0, 1, 1, 1, 1}},
    {"Add High Sound", {1, 0.8f, 0.88f, 0, 0, 1, 1, 1, 1}},
};
