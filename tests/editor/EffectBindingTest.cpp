// The effect as every front end's editor edits it: the host hears each user's value as stored and
// each drag, and Speed keeps two faces only for a front end whose host keeps them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/NoteTable.h"
#include "editor/EffectBinding.h"

namespace {

struct Heard {
  char what;
  int32_t index;
  float value;
  bool operator==(const Heard& other) const {
    return what == other.what && index == other.index && value == other.value;
  }
};

class RecordingNotifier : public EffectBinding::Notifier {
 public:
  void beginEdit(int32_t index) override { heard.push_back({'b', index, 0.0f}); }
  void automate(int32_t index, float value) override { heard.push_back({'a', index, value}); }
  void endEdit(int32_t index) override { heard.push_back({'e', index, 0.0f}); }
  std::vector<Heard> heard;
};

class Binding : public ::testing::Test {
 protected:
  EffectState state;
  RecordingNotifier notifier;
  EffectBinding binding{state, notifier};
};

// The host hears the value as stored, a drag around it, and nothing of an index past the table;
// the user's own change is no host change for the editor.
TEST_F(Binding, TheHostHearsTheStoredValueAndTheDrag) {
  state.takeHostChanges();
  binding.beginEdit(ParamTone);
  binding.setParameterByUser(ParamTone, 1.5f);
  binding.setParameterByUser(ParamTone, NAN);
  binding.endEdit(ParamTone);
  binding.setParameterByUser(ParamCount, 0.5f);
  binding.setParameterByUser(-1, 0.5f);
  const std::vector<Heard> expected = {
      {'b', ParamTone, 0.0f}, {'a', ParamTone, 1.0f}, {'a', ParamTone, 0.0f}, {'e', ParamTone, 0.0f}};
  EXPECT_EQ(notifier.heard, expected);
  EXPECT_EQ(binding.parameterValue(ParamTone), 0.0f);
  EXPECT_EQ(binding.takeHostChanges(), 0u);
}

// A front end with one Speed (the Qpx module, the JACK application) keeps it across Sync.
TEST_F(Binding, WithoutFacesSyncLeavesSpeedAlone) {
  binding.setParameterByUser(ParamSync, 0.0f);
  binding.setParameterByUser(ParamSpeed, 0.3f);
  binding.setFromHost(ParamSync, 1.0f);
  binding.setParameterByUser(ParamSync, 0.0f);
  binding.setSpeedFaceFromHost(ControlKind::Note, speedForNote(2));
  EXPECT_EQ(binding.parameterValue(ParamSpeed), 0.3f);
}

// With faces, the user's Speed goes to the face of its mode, and Sync, from the host or the user,
// shows the other face's Speed as a host change.
TEST_F(Binding, WithFacesEachModeShowsItsOwnSpeed) {
  binding.setFromHost(ParamSync, 0.0f);
  binding.keepSpeedFaces({0.25f, speedForNote(4)});
  EXPECT_EQ(binding.parameterValue(ParamSpeed), 0.25f);
  binding.setFromHost(ParamSync, 1.0f);
  EXPECT_EQ(binding.parameterValue(ParamSpeed), speedForNote(4));
  binding.setParameterByUser(ParamSpeed, speedForNote(7));
  binding.setSpeedFaceFromHost(ControlKind::Rate, 0.6f);
  EXPECT_EQ(binding.parameterValue(ParamSpeed), speedForNote(7)) << "the rate waits while Sync is on";
  state.takeHostChanges();
  binding.setParameterByUser(ParamSync, 0.0f);
  EXPECT_EQ(binding.parameterValue(ParamSpeed), 0.6f);
  EXPECT_EQ(binding.takeHostChanges(), 1u << ParamSpeed);
  binding.setParameterByUser(ParamSync, 1.0f);
  EXPECT_EQ(binding.parameterValue(ParamSpeed), speedForNote(7));
}

}  // namespace
