/* Linked into every program of an AddressSanitizer build, ahead of libc: libraries are never unloaded, so a
   library's allocations are still reachable (or at least named) when the leak check runs at exit. Unloaded, the
   GL driver that Qt loads under a display leaves blocks "from an unknown module" that no suppression can name. */
int dlclose(void *handle) {
    (void)handle;
    return 0;
}
