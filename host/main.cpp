/*
 * Passes the command line to applicationMain and returns its exit status as the process's.
 */
#include "application.h"

int main(int argc, char **argv) { return host::applicationMain(argc, argv); }
