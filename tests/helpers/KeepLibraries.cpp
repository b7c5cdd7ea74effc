// Preloaded into the whole-presentation run under the sanitizers: libraries
// are never unloaded, so that what a driver keeps until the process ends
// stays reachable from the driver's own data when the leak check runs
// (after an unload, that memory looks lost, with no name to it).
extern "C" int dlclose(void*) { return 0; }
