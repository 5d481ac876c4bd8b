/*
 * Turns a numeric result code into a short English text by a linear search through one constant
 * table. The table joins the library's own codes with those of the execution callback, because the
 * framework passes a callback's refusal on unchanged and a caller may hold either kind. The lookup
 * returns pointers to static text, so the caller has nothing to free.
 */
#include "OTErrName.h"

#include "OrvantaErrors.h"
#include "OrvantaExecCallback.h"

namespace {

// A plain pair of code and literal, so that the table can be built at compile time.
struct ErrorText {
    long code;
    const char* text;
};

// A code added to either header needs a row here, or it reads as "unknown error". Zero has one
// row, which serves kOrvantaNoError and kOrvantaExecOK alike. The codes are distinct, so the order
// of the rows does not affect the result.
constexpr ErrorText kTexts[] = {
    {kOrvantaNoError, "no error"},
    {kOrvantaNullArgument, "a required pointer argument was null"},
    {kOrvantaBadIndex, "an index (parameter, preset, chunk, meter or buffer) is out of range"},
    {kOrvantaBadSetup, "the setup is neither A nor B"},
    {kOrvantaBadSampleRate, "the sample rate is below 2000 Hz or above the process code's maximum"},
    {kOrvantaNotInitialised, "the instance has not been set up for this operation yet"},
    {kOrvantaOutOfMemory, "out of memory"},
    {kOrvantaNoExecCallBack, "no execution callback has been given"},
    {kOrvantaBadSelector, "unknown type code or selector"},
    {kOrvantaBadArgument, "argument outside what the call accepts"},
    {kOrvantaNoModule, "the module reference names no loaded module"},
    {kOrvantaNoResourceTable, "the module carries no resource table"},
    {kOrvantaCorruptResourceTable, "the module's resource table is damaged"},
    {kOrvantaResourceNotFound, "no resource of that type and ID"},
    {kOrvantaNoContainer, "no resource container is attached"},
    {kOrvantaXMLMalformed, "the XML text is not well-formed"},
    {kOrvantaXMLUnexpected, "the XML document is not the element tree that was expected"},
    {kOrvantaBadDefinition, "a definition resource holds a value the framework cannot use"},
    {kOrvantaNoProcessCode, "no process code fits the component and the host"},
    {kOrvantaDataTruncated, "the data is shorter than it declares"},
    {kOrvantaDataOversized, "the data is longer than it declares"},
    {kOrvantaDataBadMagic, "the data was not written by this framework"},
    {kOrvantaDataBadVersion, "the data has a format version this framework does not read"},
    {kOrvantaDataCorrupt, "the data is damaged (checksum or contents)"},
    {kOrvantaDataMismatch, "the data belongs to another parameter list"},
    {kOrvantaDataNotFinite, "the data holds a parameter value that is not a finite number"},
    {kOrvantaExecUnknownSelector, "the process runner does not know the command"},
    {kOrvantaExecBadBuffer, "a buffer does not fit the process runner's memory"},
    {kOrvantaExecNoProcessCode, "the process runner has no process code loaded"},
    {kOrvantaExecLoadFailed, "the process runner could not load the process code"},
    {kOrvantaExecOutOfMemory, "the process runner is out of memory"},
};

}  // namespace

// A match hands out the table's own literal, which callers may only read.
char* OTErrName(long error) {
    for (const ErrorText& entry : kTexts)
        if (entry.code == error) return const_cast<char*>(entry.text);
    static char unknown[] = "unknown error";
    return unknown;
}
