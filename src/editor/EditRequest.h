#pragma once
#include <cstdint>

// What the keys ask for that would drop unsaved work: the editor scene asks the designer first
// when there is some.
struct EditRequest {
    enum Kind { None, Reload, SwitchArea, Leave } kind = None;
    // The key that asked, which asks again to go on without saving.
    int key = 0;
    std::int32_t area = 0;
};
