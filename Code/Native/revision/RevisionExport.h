// Marks the string revision as part of a process-code library's dynamic interface; the library's
// version script then decides what is exported. Everything else is built with hidden visibility.
#pragma once

#define OR_REVISION_EXPORT __attribute__((visibility("default")))
