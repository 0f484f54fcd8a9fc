// A library that loads but exports no `main`.
extern "C" __attribute__((visibility("default"))) int notAnEffectEntry() { return 0; }
