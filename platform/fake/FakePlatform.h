#pragma once

// Host stand-ins for platform/: one fake per concern, beside the Windows adapter of that concern
// (FakeFile.cpp for win32/File.cpp, ...), each with its state in a struct of its own (FakeFile.h:
// FileState). They record, in one ordered transcript (Events.h), what the program did through
// the platform, and let a test set what the platform reports, all through Get().
#include "Events.h"
#include "FakeClock.h"
#include "FakeCodePage.h"
#include "FakeCriticalSection.h"
#include "FakeCulture.h"
#include "FakeDebugOutput.h"
#include "FakeEnvironment.h"
#include "FakeEventLog.h"
#include "FakeFile.h"
#include "FakeFileAttributes.h"
#include "FakeProcess.h"
#include "FakeRegistry.h"
#include "FakeShell.h"
#include "FakeSystemDirectories.h"
#include "FakeTempPath.h"
#include "FakeWorkerThread.h"

namespace fake {

// Every concern's state in one object, so that a test reaches each field as Get().field.
struct Platform : EventState,
                  ClockState,
                  CodePageState,
                  CriticalSectionState,
                  CultureState,
                  DebugOutputState,
                  EnvironmentState,
                  EventLogState,
                  FileState,
                  FileAttributesState,
                  ProcessState,
                  RegistryState,
                  ShellState,
                  SystemDirectoriesState,
                  TempPathState,
                  WorkerThreadState {};

// The one fake platform of the process; Reset() restores every concern's defaults at once.
Platform& Get();
void Reset();

}  // namespace fake
