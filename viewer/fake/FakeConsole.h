#pragma once

// The fake of SysConsole.h: the user's Ctrl+C.
namespace fakesys {

// How many times the user presses Ctrl+C, at once, when the listener would otherwise wait for
// ever: once unless a test says otherwise. Each press is recorded, "Ctrl+C handled" or "Ctrl+C
// passed on" (to the default handler, which would end the process).
void PressCtrlCWhenIdle(int times);

}  // namespace fakesys
