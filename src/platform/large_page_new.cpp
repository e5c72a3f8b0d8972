#include <cstdlib>
#include <new>

#include "platform/large_pages.h"

// Every large buffer of the program (copies of the source, planes, tables of pixel
// size) comes through operator new, so the advice is given here once for all of them.
// The array and no-throw forms of the standard library call this one. This file holds
// nothing else, so a program that brings its own operator new (a test counting
// allocations) links without it. Blocks still come from malloc and go back through the
// standard operator delete.
// The sanitizers bring their own operator new, which must stay theirs.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TL_OWN_OPERATOR_NEW 0
#endif
#endif
#if !defined(TL_OWN_OPERATOR_NEW) && defined(__SANITIZE_ADDRESS__)
#define TL_OWN_OPERATOR_NEW 0
#endif
#ifndef TL_OWN_OPERATOR_NEW
#define TL_OWN_OPERATOR_NEW 1
#endif

#if TL_OWN_OPERATOR_NEW
void* operator new(std::size_t bytes) {
  for (;;) {
    if (void* p = std::malloc(bytes ? bytes : 1)) {
      platform::AdviseLargePages(p, bytes);
      return p;
    }
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

#endif
