// A module that carries a resource table, as the plug-in does; the tests open it by path.
extern "C" __attribute__((visibility("default"))) int orvanta_fixture_marker() { return 42; }
