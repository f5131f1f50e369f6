#pragma once

namespace platform {

// Thrown to end the program from deep inside (quit confirmed, usage text,
// memory check, a keyboard that keeps being asked after its input ended).
// The entry point turns it into exit status 0; tests catch it.
struct ProgramEnd {};

}  // namespace platform
