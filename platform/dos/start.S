# The start of a .COM program. DOS loads it at offset 100h of one segment
# (CS = DS = ES = SS) with SP at the top of that segment. The compiled code
# is 32-bit code run in real mode with operand and address prefixes, so the
# high halves of ESP and EBP must be zero.
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        cld
        movzwl  %sp, %esp
        xorl    %ebp, %ebp
        # Too little memory for the program, its data and its stack: say so.
        cmpl    $__stack_bottom, %esp
        jb      no_memory
        # Zero the data that starts as zero.
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        fninit
        # Constructors of static objects, should the compiler make any.
        movl    $__init_array_start, %ebx
1:      cmpl    $__init_array_end, %ebx
        jae     2f
        calll   *(%ebx)
        addl    $4, %ebx
        jmp     1b
2:      xorl    %eax, %eax              # argc and argv: none (in registers
        xorl    %edx, %edx              # under -mregparm=3, and on the stack)
        pushl   %eax
        pushl   %eax
        calll   main
        movb    $0x4C, %ah              # exit with main's status
        int     $0x21

no_memory:
        movw    $no_memory_text, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C01, %ax
        int     $0x21

        .section .rodata.start, "a"
no_memory_text:
        .ascii  "Not enough memory.\r\n$"

        .section .note.GNU-stack, "", @progbits
