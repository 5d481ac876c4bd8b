// A module without a resource table.
extern "C" __attribute__((visibility("default"))) int orvanta_empty_marker() { return 7; }
