// The qlst command: hands the arguments to the process entry.
#include "listing/run.h"

int main(int argc, char** argv) { process_entry(argc, argv); }
