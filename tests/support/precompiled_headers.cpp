// The translation unit that owns the tests' precompiled headers (see tests/CMakeLists.txt).
