/*
 * Tests the module's entry point through TestHost. A host answering version 0 gets no record;
 * otherwise the record carries the effect's fixed identity and entry points. Each entry call
 * builds its own effect, and closing through the record answers 1.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/TestHost.h"

namespace {

TEST(ModuleEntry, HostVersionZeroGivesNullAndCreatesNothing) {
  TestHost host;
  // A version answer of 0 makes the entry return null, so no effect is built.
  host.versionAnswer = 0;
  HostedEffect effect(host.entry(), host);
  EXPECT_EQ(effect.record(), nullptr);
}

TEST(ModuleEntry, RecordAfterMainHoldsTheEffectsIdentity) {
  TestHost host;
  HostedEffect effect(host.entry(), host);
  const EffectRecord* r = effect.record();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->magic, 0x51707850);
  EXPECT_EQ(r->programCount, 9);
  EXPECT_EQ(r->paramCount, 9);
  EXPECT_EQ(r->inputCount, 2);
  EXPECT_EQ(r->outputCount, 2);
  EXPECT_EQ(r->flags, 0x19);
  EXPECT_EQ(r->reserved1, 0);
  EXPECT_EQ(r->reserved2, 0);
  EXPECT_EQ(r->latency, 0);
  EXPECT_EQ(r->realtimeQuality, 0);
  EXPECT_EQ(r->offlineQuality, 0);
  EXPECT_EQ(r->rateRatio, 1.0f);
  EXPECT_NE(r->effectObject, nullptr);
  EXPECT_EQ(r->effectId, 0x44727633);
  EXPECT_EQ(r->effectVersion, 1);
  EXPECT_NE(r->dispatchEntry, nullptr);
  EXPECT_NE(r->processAddingEntry, nullptr);
  EXPECT_NE(r->processOverwritingEntry, nullptr);
  EXPECT_NE(r->setParamEntry, nullptr);
  EXPECT_NE(r->getParamEntry, nullptr);
  // The trailing future bytes must all be zero.
  const uint8_t zeros[sizeof r->futureBytes] = {};
  EXPECT_EQ(memcmp(r->futureBytes, zeros, sizeof zeros), 0);
}

TEST(ModuleEntry, EachCallOfMainCreatesAnIndependentEffect) {
  TestHost host;
  HostedEffect first(host.entry(), host);
  HostedEffect second(host.entry(), host);
  ASSERT_NE(first.record(), second.record());
  first.setParam(0, 0.25f);
  EXPECT_EQ(first.param(0), 0.25f);
  // The second effect still holds the default 0.8, so the two instances share no parameter state.
  EXPECT_EQ(second.param(0), 0.8f);
}

TEST(ModuleEntry, CloseThroughTheRecordAnswersOne) {
  TestHost host;
  HostedEffect effect(host.entry(), host);
  EXPECT_EQ(effect.close(), 1);
}

}  // namespace
