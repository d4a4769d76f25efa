// The television query App finds by name in the running program. The desktop build is never a television.
extern "C" __attribute__((visibility("default"))) bool is_tv() { return false; }
