// Result codes of OrvantaLib. 0 is success; every failure has its own negative code, and
// OTErrName gives its text. The execution callback's codes (-7100 and below) are in
// OrvantaExecCallback.h.
#pragma once

enum OrvantaError : long {
    kOrvantaNoError = 0,

    // Arguments and state.
    kOrvantaNullArgument = -7001,    // a required pointer argument was null
    kOrvantaBadIndex = -7002,        // a parameter, preset, chunk, meter or buffer index out of range
    kOrvantaBadSetup = -7003,        // a setup other than A or B
    kOrvantaBadSampleRate = -7004,   // below 2000 Hz or above the process code's maximum rate
    kOrvantaNotInitialised = -7005,  // the operation needs a step that has not run yet
    kOrvantaOutOfMemory = -7006,
    kOrvantaNoExecCallBack = -7007,  // the process runner has not been given
    kOrvantaBadSelector = -7008,     // an unknown type code or selector
    kOrvantaBadArgument = -7009,     // an argument outside what the call accepts (a negative length)

    // Resources.
    kOrvantaNoModule = -7020,         // the module reference names no loaded module
    kOrvantaNoResourceTable = -7021,  // the module carries no resource table
    kOrvantaCorruptResourceTable = -7022,
    kOrvantaResourceNotFound = -7023,
    kOrvantaNoContainer = -7024,  // a resource container was needed and none is attached

    // XML and definition data.
    kOrvantaXMLMalformed = -7040,   // the text is not well-formed XML
    kOrvantaXMLUnexpected = -7041,  // well-formed, but not the element tree that was expected
    kOrvantaBadDefinition = -7042,  // a definition resource names an unknown scale, function or value
    kOrvantaNoProcessCode = -7043,  // no process-code description fits the component and host

    // Persisted data (setups and chunks).
    kOrvantaDataTruncated = -7060,   // shorter than its header or its declared size
    kOrvantaDataOversized = -7061,   // longer than its declared size
    kOrvantaDataBadMagic = -7062,    // not data of this library
    kOrvantaDataBadVersion = -7063,  // a format version this library does not read
    kOrvantaDataCorrupt = -7064,     // checksum or content does not hold together
    kOrvantaDataMismatch = -7065,    // data of another parameter list
    kOrvantaDataNotFinite = -7066,   // a value that is not a finite number
};
