// Framework types that the algorithm base and the records only pass on by pointer or reference.
// The framework library defines them.
#pragma once

struct OTResContainerType;     // an open resource container
struct OrvantaSoundBuf;        // audio handed to a pre-scan
struct ExternStruct;           // the host's extra data of a pre-scan
struct sNativeShellInfo;       // the native shell's data of a pre-scan
struct LocateInfo;             // where the host places the process code
struct sOrvantaTimeCodeType;   // the host's time code
class OCMemObj;                // a block of memory holding a state chunk
class OCDynamicFactoryPreset;  // a directory of dynamic factory presets
class OCParamExtensionMeter;   // the meter extension of a parameter
class CPresetsManager;         // the framework's keeper of presets
class CStandardGUI_X;          // the framework's editor
class cControl_X;              // the framework's editor control base
class OCGraphData;             // a graph drawn by the editor
class OCStaticText;            // a text window of the editor
class OCWindow;                // the host window of the editor
