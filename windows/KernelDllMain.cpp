// Entry routine of the Windows process-code libraries. The load-time constants and the
// denormals-are-zero probe are static initialisers of the process sources, which the run-time
// runs before this routine; nothing else is set up at load or undone at unload.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
