// The entry every harness defines: one input, read by one of the program's readers. libFuzzer
// calls it in the fuzzing build; the replay program calls it on the stored inputs in the tests.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
