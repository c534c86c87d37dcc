// The library's entry point. TODO(entry points): the three exports.
extern "C" int __stdcall DllMain(void*, unsigned long, void*) { return 1; }
