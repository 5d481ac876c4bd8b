// Marks a framework type or function as part of a library's dynamic interface. Everything else in
// the tree is built with hidden visibility.
#pragma once

#define OR_EXPORT __attribute__((visibility("default")))
