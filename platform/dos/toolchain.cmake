# The DOS toolchain: a project configured with this file makes real-mode DOS
# .COM files of its programs (g++ -m16, 386 code in real mode, linked by GNU
# ld), from the same sources the virtual PC runs.
#
#   cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=PREFIX/share/talvane/dos-toolchain.cmake \
#         -DCMAKE_PREFIX_PATH=PREFIX && cmake --build build-dos
#
# find_package(Talvane) then gives the DOS platform, and talvane_add_program
# writes NAME.COM to build-dos/dos/ and its capture variant (which records
# screens, console and printer into files) to build-dos/dos-capture/.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(TALVANE_DOS ON)

# The host's GNU compiler and binutils: -m16 and -mregparm are theirs.
find_program(TALVANE_DOS_CXX NAMES g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${TALVANE_DOS_CXX})
set(CMAKE_ASM_COMPILER ${TALVANE_DOS_CXX})
# A .COM file is linked by the platform's own rule; the compiler is only
# checked to compile.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
