#pragma once

// The thin call through which the listener hears Ctrl+C (see SysObjects.h).
namespace sys {

// SetConsoleCtrlHandler: handler is called for each CTRL_C_EVENT (on a thread of its own), and
// its answer is the handler's: false passes the event on, to the default handler that ends the
// process. Null takes the handler away again. Other console events are passed on.
void OnCtrlC(bool (*handler)());

}  // namespace sys
