#pragma once
// Who makes the product, as every front end names it: the Qpx module's vendor, the LV2 plug-in's
// maintainer.
constexpr const char* vendorName = "Quennbrik";
