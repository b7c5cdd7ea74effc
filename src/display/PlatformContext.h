// Whether GL may be called here: for code that fills GL objects when it can
// and keeps its data in memory when it cannot (the readers run without a
// window too).
// Does not: make, change or delete a context (PlatformWindow does).
#pragma once

// Whether this thread has a GL context current (false also before video starts).
bool PlatformHasCurrentContext();
