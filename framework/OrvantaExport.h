// Marks a framework type or function as part of a library's dynamic interface. Everything else in
// the tree is built with hidden visibility.
#pragma once

#define OR_EXPORT __attribute__((visibility("default")))

// Marks a member of an exported type that stays out of the dynamic interface: a helper of the
// framework's own, compiled into each library that uses it.
#define OR_INTERNAL __attribute__((visibility("hidden")))
