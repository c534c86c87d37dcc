#include "standin/plugin/stack_call.h"

// The stack pointer is saved in a callee-saved register before the arguments are pushed and
// put back after the call, so a callee that leaves its arguments (or takes too many) is
// measured and cannot upset the host.
extern "C" std::int32_t __cdecl qzhost_call_checked(const void* function,
                                                    const std::uint32_t* args, int count,
                                                    std::int32_t* stackMoved);
asm(R"(
  .text
  .globl _qzhost_call_checked
_qzhost_call_checked:
  push %ebp
  mov %esp, %ebp
  push %ebx
  push %esi
  push %edi
  mov 12(%ebp), %esi
  mov 16(%ebp), %ecx
  mov %esp, %edi
1:
  test %ecx, %ecx
  jz 2f
  dec %ecx
  pushl (%esi,%ecx,4)
  jmp 1b
2:
  mov %esp, %ebx
  call *8(%ebp)
  mov %esp, %edx
  sub %ebx, %edx
  mov %edi, %esp
  mov 16(%ebp), %ecx
  shl $2, %ecx
  sub %ecx, %edx
  mov 20(%ebp), %ecx
  mov %edx, (%ecx)
  pop %edi
  pop %esi
  pop %ebx
  pop %ebp
  ret
)");

namespace qzhost {

CallResult CallChecked(const void* function, const std::uint32_t* args, int count) {
  CallResult result{};
  result.value = qzhost_call_checked(function, args, count, &result.stackMoved);
  return result;
}

}  // namespace qzhost
