// Plug-in information (the XINF 1000 resource, read when the algorithm is created) for the
// host: GetPluginInfo answers one number per selector, SetPluginInfo copies one text out.
//
//   'apiv'  API version times 100 (3.14 gives 314)
//   'intv'  internal version times 100
//   'rlev'  relative level of the framework library
//   'nstr'  number of contact texts
//   'strl'  length of contact text `index` (without its NUL)
//   'strg'  SetPluginInfo only: copies contact text `index` with its NUL into `data`, which
//           holds `value` bytes; refused when it does not fit
//   'libn'  SetPluginInfo only: the same for the framework library's file name
// Results: 0, kOrvantaNullArgument, kOrvantaNotInitialised (no algorithm or no information),
// kOrvantaBadSelector, kOrvantaBadIndex.
#pragma once

#include "OrvantaExport.h"
#include "PluginInstance.h"

OR_EXPORT long GetPluginInfo(PluginInstance& instance, unsigned selector, unsigned index, long* value);
OR_EXPORT long SetPluginInfo(PluginInstance& instance, unsigned selector, unsigned index, long value, char* data);
