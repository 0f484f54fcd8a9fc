/*
 * Defines the fixed-layout record through which a host and an effect talk: the host calls the
 * entry points stored in it and reads the counts, flags, latency and quality values the effect
 * publishes there. The static_asserts pin every field's offset and the total size for both 32-bit
 * and 64-bit pointer widths. Any reordered, added or retyped field therefore stops the build
 * instead of changing what the host reads.
 */
#pragma once
#include <cstddef>
#include <cstdint>

#include "plugin/FourCharCode.h"

// Declared ahead so the entry-point types below can take a pointer to the record they belong to.
struct EffectRecord;

using DispatchEntry = intptr_t (*)(EffectRecord* record, int32_t opcode, int32_t index, int32_t value,
                                   void* ptr, float opt);
using ProcessEntry = void (*)(EffectRecord* record, float** inputs, float** outputs, int32_t frames);
using SetParamEntry = void (*)(EffectRecord* record, int32_t index, float value);
using GetParamEntry = float (*)(EffectRecord* record, int32_t index);

// The record the host holds; its layout is a binary contract and must never change.
struct EffectRecord {
  int32_t magic;
  DispatchEntry dispatchEntry;
  ProcessEntry processAddingEntry;
  SetParamEntry setParamEntry;
  GetParamEntry getParamEntry;
  int32_t programCount;
  int32_t paramCount;
  int32_t inputCount;
  int32_t outputCount;
  // Bitwise OR of EffectFlag values; each flag is one bit, so several can be set at once.
  int32_t flags;
  // Pointer-wide, so on 64-bit builds four padding bytes follow flags (0x38 to 0x3C) and this
  // field starts at 0x40.
  intptr_t reserved1;
  intptr_t reserved2;
  int32_t latency;
  int32_t realtimeQuality;
  int32_t offlineQuality;
  float rateRatio;
  void* effectObject;
  void* hostData;
  int32_t effectId;
  int32_t effectVersion;
  ProcessEntry processOverwritingEntry;
  // Tail bytes: on 32-bit builds 0x54 plus 60 gives the 144-byte size; on 64-bit 0x80 plus 60 is
  // 188, rounded up to 192 by the record's 8-byte alignment.
  uint8_t futureBytes[60];
};

// Built at compile time by fourCharCode, which puts the first character in the most significant
// byte, so the value depends on the characters' order.
constexpr int32_t effectRecordMagic = fourCharCode("QpxP");

// Each value is a distinct single bit; the int32_t underlying type matches the flags field they
// are ORed into.
enum EffectFlag : int32_t {
  EFFECT_FLAG_HAS_EDITOR = 0x01,
  EFFECT_FLAG_CLIP = 0x02,
  EFFECT_FLAG_METER = 0x04,
  EFFECT_FLAG_MONO_CAPABLE = 0x08,
  EFFECT_FLAG_OVERWRITING = 0x10,
  EFFECT_FLAG_STATE_BLOCKS = 0x20,
  // ExtendedEffectBase::category reads this bit.
  EFFECT_FLAG_INSTRUMENT = 0x100,
  EFFECT_FLAG_SILENT_WHEN_STOPPED = 0x200,
  EFFECT_FLAG_ASYNC = 0x400,
  EFFECT_FLAG_OWN_BUFFER = 0x800,
};

#if INTPTR_MAX == INT32_MAX
static_assert(offsetof(EffectRecord, magic) == 0x00);
static_assert(offsetof(EffectRecord, dispatchEntry) == 0x04);
static_assert(offsetof(EffectRecord, processAddingEntry) == 0x08);
static_assert(offsetof(EffectRecord, setParamEntry) == 0x0C);
static_assert(offsetof(EffectRecord, getParamEntry) == 0x10);
static_assert(offsetof(EffectRecord, programCount) == 0x14);
static_assert(offsetof(EffectRecord, paramCount) == 0x18);
static_assert(offsetof(EffectRecord, inputCount) == 0x1C);
static_assert(offsetof(EffectRecord, outputCount) == 0x20);
static_assert(offsetof(EffectRecord, flags) == 0x24);
static_assert(offsetof(EffectRecord, reserved1) == 0x28);
static_assert(offsetof(EffectRecord, reserved2) == 0x2C);
static_assert(offsetof(EffectRecord, latency) == 0x30);
static_assert(offsetof(EffectRecord, realtimeQuality) == 0x34);
static_assert(offsetof(EffectRecord, offlineQuality) == 0x38);
static_assert(offsetof(EffectRecord, rateRatio) == 0x3C);
static_assert(offsetof(EffectRecord, effectObject) == 0x40);
static_assert(offsetof(EffectRecord, hostData) == 0x44);
static_assert(offsetof(EffectRecord, effectId) == 0x48);
static_assert(offsetof(EffectRecord, effectVersion) == 0x4C);
static_assert(offsetof(EffectRecord, processOverwritingEntry) == 0x50);
static_assert(offsetof(EffectRecord, futureBytes) == 0x54);
static_assert(sizeof(EffectRecord) == 144);
#else
// With 8-byte pointers, dispatchEntry starts at 0x08, leaving four padding bytes after magic.
static_assert(offsetof(EffectRecord, magic) == 0x00);
static_assert(offsetof(EffectRecord, dispatchEntry) == 0x08);
static_assert(offsetof(EffectRecord, processAddingEntry) == 0x10);
static_assert(offsetof(EffectRecord, setParamEntry) == 0x18);
static_assert(offsetof(EffectRecord, getParamEntry) == 0x20);
static_assert(offsetof(EffectRecord, programCount) == 0x28);
static_assert(offsetof(EffectRecord, paramCount) == 0x2C);
static_assert(offsetof(EffectRecord, inputCount) == 0x30);
static_assert(offsetof(EffectRecord, outputCount) == 0x34);
static_assert(offsetof(EffectRecord, flags) == 0x38);
static_assert(offsetof(EffectRecord, reserved1) == 0x40);
static_assert(offsetof(EffectRecord, reserved2) == 0x48);
static_assert(offsetof(EffectRecord, latency) == 0x50);
static_assert(offsetof(EffectRecord, realtimeQuality) == 0x54);
static_assert(offsetof(EffectRecord, offlineQuality) == 0x58);
static_assert(offsetof(EffectRecord, rateRatio) == 0x5C);
static_assert(offsetof(EffectRecord, effectObject) == 0x60);
static_assert(offsetof(EffectRecord, hostData) == 0x68);
static_assert(offsetof(EffectRecord, effectId) == 0x70);
static_assert(offsetof(EffectRecord, effectVersion) == 0x74);
static_assert(offsetof(EffectRecord, processOverwritingEntry) == 0x78);
static_assert(offsetof(EffectRecord, futureBytes) == 0x80);
static_assert(sizeof(EffectRecord) == 192);
#endif
