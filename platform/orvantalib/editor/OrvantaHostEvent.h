// The host's input events, as the editor entry points receive them.
//
// The editor entry points take the host's event as 32-bit words that the plug-in passes on
// unchanged (OP_DoMouseDown, OP_DoMouseMove, OP_DoMouseUp, OP_DoMouseWheel, OP_DoKeyDown). In
// this system that word is the address of an OrvantaHostEvent, which the host keeps alive for the
// duration of the call; OrvantaLib's editor reads it and never keeps the address. Both sides
// include this header, as they do the execution callback's.
//
// OP_DoKeyDown's two words are the event's address and its key code (the same as `key`).
// Coordinates are window pixels, the origin at the top-left corner of the editor's window.
#pragma once

#include <cstdint>

enum OrvantaHostEventKind : std::int32_t {
    kOrvantaMouseDown = 1,
    kOrvantaMouseMove = 2,
    kOrvantaMouseUp = 3,
    kOrvantaMouseWheel = 4,
    kOrvantaKeyDown = 5,
};

// Key-modifier bits of `modifiers`. The option key (Alt) asks a control for its default value.
enum OrvantaHostModifier : std::uint32_t {
    kOrvantaShiftKey = 1u << 0,
    kOrvantaControlKey = 1u << 1,
    kOrvantaOptionKey = 1u << 2,
    kOrvantaCommandKey = 1u << 3,
};

// Key codes of `key` beyond plain characters (which are their ASCII codes).
enum OrvantaHostKey : std::uint32_t {
    kOrvantaKeyTab = 9,
    kOrvantaKeyReturn = 13,
    kOrvantaKeyEscape = 27,
    kOrvantaKeyArrowUp = 0x10001,
    kOrvantaKeyArrowDown = 0x10002,
    kOrvantaKeyArrowLeft = 0x10003,
    kOrvantaKeyArrowRight = 0x10004,
};

struct OrvantaHostEvent {
    std::int32_t kind = 0;  // an OrvantaHostEventKind
    std::int32_t x = 0;     // mouse position in window pixels
    std::int32_t y = 0;
    std::uint32_t modifiers = 0;  // OrvantaHostModifier bits held during the event
    std::int32_t wheelSteps = 0;  // mouse wheel: notches, positive away from the user
    std::uint32_t key = 0;        // key down: the character or an OrvantaHostKey
    std::uint32_t timeMs = 0;     // the host's event time, milliseconds
};

// The event's address as the word an entry point passes on, and back.
inline long OrvantaEventWord(const OrvantaHostEvent* event) {
    return static_cast<long>(reinterpret_cast<std::intptr_t>(event));
}
inline const OrvantaHostEvent* OrvantaEventFromWord(long word) {
    return reinterpret_cast<const OrvantaHostEvent*>(static_cast<std::intptr_t>(word));
}

static_assert(sizeof(long) == sizeof(void*), "an event word holds the record's address");
static_assert(sizeof(OrvantaHostEvent) == 28, "seven 32-bit fields, the same on both sides");
