// Every fuzzer: the engine log stays off the console, where millions of warnings about broken
// inputs would only slow the run down (a crash report still reaches it).
#include "engine/platform/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  return 0;
}
