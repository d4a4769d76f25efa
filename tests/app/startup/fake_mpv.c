/* A library in place of libmpv: with FAKE_MPV_API_MAJOR it reports that client API major version, else it
   has no client API at all. */
#ifdef FAKE_MPV_API_MAJOR
unsigned long mpv_client_api_version(void) { return ((unsigned long)FAKE_MPV_API_MAJOR << 16) | 109UL; }
#else
int fake_mpv_nothing(void) { return 0; }
#endif
