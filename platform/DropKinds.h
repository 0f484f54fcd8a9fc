#pragma once
#include <cstdint>

// What a drop onto the editor window hands the views (View::onDropItems):
// - DropKindFiles: count pointers, each to a zero-terminated path of at most 1023 characters in a
//   1024-byte block, shortcut files already replaced by their targets' short paths;
// - DropKindText: one pointer, to the zero-terminated text; count is the size in bytes of the block
//   that held it, which may exceed the text's length.
// The items and what they point to live only during the call.
enum DropKind : int32_t {
  DropKindFiles = 0,
  DropKindText = 1,
};
