/*
 * Plays the user's Ctrl+C: a test sets the number of presses, and PressCtrlC hands them to the
 * registered handler in one go. PressCtrlC takes no lock itself.
 */
#include "FakeConsole.h"

#include "FakeState.h"
#include "viewer/core/SysConsole.h"

using namespace fake;

bool fake::PressCtrlC() {
    bool handled = false;
    for (int press = 0; press < The().ctrlCPresses; ++press) {
        handled = The().ctrlCHandler != nullptr && The().ctrlCHandler();
        Record(handled ? "Ctrl+C handled" : "Ctrl+C passed on");
    }
    // The presses are used up, so a second call presses nothing and returns false.
    The().ctrlCPresses = 0;
    return handled;
}

namespace fakesys {

void PressCtrlCWhenIdle(int times) {
    const auto lock = fake::Lock();
    The().ctrlCPresses = times;
}

}  // namespace fakesys

namespace sys {

void OnCtrlC(bool (*handler)()) {
    const auto lock = fake::Lock();
    The().ctrlCHandler = handler;
}

}  // namespace sys
