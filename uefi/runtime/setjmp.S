// setjmp and longjmp, through which libpng and FreeType report errors.
// The buffer (rcx) holds every register that the UEFI calling convention preserves.

    .intel_syntax noprefix
    .text

.macro for_each_saved_register general, vector
    .set slot, 16
    .irp register, rbx, rbp, rsi, rdi, r12, r13, r14, r15
    \general \register
    .set slot, slot + 8
    .endr
    .irp register, xmm6, xmm7, xmm8, xmm9, xmm10, xmm11, xmm12, xmm13, xmm14, xmm15
    \vector \register
    .set slot, slot + 16
    .endr
.endm

.macro save_general register
    mov [rcx + (slot)], \register
.endm
.macro save_vector register
    movups [rcx + (slot)], \register
.endm
.macro load_general register
    mov \register, [rcx + (slot)]
.endm
.macro load_vector register
    movups \register, [rcx + (slot)]
.endm

    .globl _setjmp
_setjmp:
    mov rax, [rsp]          // The return address,
    mov [rcx], rax
    lea rax, [rsp + 8]      // and the stack as it is after the return.
    mov [rcx + 8], rax
    for_each_saved_register save_general, save_vector
    xor eax, eax
    ret

    .globl longjmp
longjmp:
    for_each_saved_register load_general, load_vector
    mov rsp, [rcx + 8]
    cmp edx, 1              // A value of 0 arrives as 1.
    adc edx, 0
    mov eax, edx
    jmp [rcx]
