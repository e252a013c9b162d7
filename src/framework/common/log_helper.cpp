// LogHelper: names the XDebug channels.
#include "framework/common/log_helper.h"

#include "framework/common/xdebug.h"

void LogHelper::Init() {
  XDebug::AddKeyInfo(PXX, "pxx");
  XDebug::AddKeyInfo(LCX, "lcx");
  // Names are found by exact key, so 3 needs its own entry.
  XDebug::AddKeyInfo(LCC, "lcc");
  XDebug::AddKeyInfo(Net, "net");
  XDebug::AddKeyInfo(CLIENT_HOT, "c_hot");
  XDebug::AddKeyInfo(SYS, "sys");
  XDebug::SetLogActive(ALLLOG);
}

// Blocks until the queue's writer thread, if any, has drained and ended.
void LogHelper::OnGameOver() { XDebug::SafeReleaseWriteOut(); }
