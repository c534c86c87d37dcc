// The fake host the native benchmarks run against: one document, its caret on a
// line of ordinary length, and text on the clipboard.
#pragma once

#include <iterator>
#include <string>

#include "bench/per_call.h"
#include "script/functions/clipboard.h"
#include "tests/fake/fake_host.h"

namespace bench {

class BenchHost {
 public:
  BenchHost() {
    host_->countHeapBlocks = false;  // the script's heap costs what the C runtime's blocks do
    document_ = host_->AddDocument("");  // the guard makes it the run's editor
    qz::SetClipboardText("held before the script");
    Forget();
  }
  // The fake records every message, keeps every paste and every freed block; a real host
  // keeps no record, and a batch should not pay for the growth of the last one.
  void Forget() {
    host_->calls.clear();
    for (auto block = host_->memory.begin(); block != host_->memory.end();)
      block = block->second.freed ? host_->memory.erase(block) : std::next(block);
    fake::Editor& editor = host_->EditorOf(document_);
    editor.commands.clear();
    editor.buffer.SetText(std::string("first\r\n") + kLine + "\r\nlast");
    editor.buffer.SetCaret({1, 4});
  }
  fake::Host* operator->() { return &*host_; }

 private:
  fake::HostGuard host_;
  sys::Window document_ = 0;
};

}  // namespace bench
