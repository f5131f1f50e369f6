#include "programs/keyloom.h"
#include "programs/entry.h"

int main(int argc, char** argv) { return programs::RunMain(argc, argv, programs::RunKeyloom); }
