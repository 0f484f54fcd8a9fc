#pragma once
#include <lv2/urid/urid.h>

#include <map>
#include <string>

// A host's URID map for the checking hosts and the tests: each URI gets the next number.
class UridMap {
 public:
  UridMap() : map_{this, &UridMap::mapUri} {}
  UridMap(const UridMap&) = delete;
  UridMap& operator=(const UridMap&) = delete;

  LV2_URID_Map* map() { return &map_; }
  LV2_URID operator()(const char* uri) { return mapUri(this, uri); }

 private:
  static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
    auto& ids = static_cast<UridMap*>(handle)->ids_;
    return ids.emplace(uri, static_cast<LV2_URID>(ids.size() + 1)).first->second;
  }

  std::map<std::string, LV2_URID> ids_;
  LV2_URID_Map map_;
};
